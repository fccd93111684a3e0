// The lines the game's scene and the icon's play alike, through each scene's own runner: pictures
// taken in turn mid-run, and the one that cannot be written stopping the run where it stands.

#include "TempFolder.h"
#include "platform/core/Engine.h"
#include "tools/GameSession.h"
#include "tools/IconScriptRunner.h"
#include "tools/IconSession.h"
#include "tools/ScriptParser.h"
#include "tools/ScriptRunner.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Project::Scripts;

namespace {

using Shoot = std::function<std::string(const std::string& path)>;

// What one run leaves behind: the runner's return value and everything it wrote to each stream.
struct Outcome {
    int status = 0;
    std::string out;
    std::string err;
};

// One started scene of each kind, run from a script's text.
struct Scene {
    const char* name;
    // The shooter returns an empty string when the picture was written, or else the reason it was
    // not.
    std::function<Outcome(const std::string& text, const Shoot& shoot)> run;
};

// Uses EXPECT because ASSERT returns from the function without a value and will not compile in one
// that returns something. A bad script is reported as a failure and yields an empty list.
std::vector<ScriptCommand> Parsed(const std::string& text) {
    ScriptParser::Result script = ScriptParser::Parse("s.txt", text);
    EXPECT_TRUE(script.ok) << script.error;
    return script.commands;
}

Outcome RunGame(const std::string& text, const Shoot& shoot) {
    // Declared before the session so that it is destroyed after it: the session's store lies in
    // this folder.
    ToolsTest::TempFolder folder;
    GameOptions options;
    options.save = (folder / "save.db").string();
    options.seed = 3;
    GameSession::Opened opened = GameSession::Open(options);
    EXPECT_TRUE(opened.session) << opened.error;
    opened.session->Start();
    std::ostringstream out;
    std::ostringstream err;
    const int status = ScriptRunner::Run(*opened.session, "s.txt", Parsed(text), out, err, shoot);
    return {status, out.str(), err.str()};
}

// The icon's session is built straight from its options, with no Open step that could fail and no
// save path set.
Outcome RunIcon(const std::string& text, const Shoot& shoot) {
    GameOptions options;
    options.seed = 3;
    IconSession session(options);
    session.Start();
    std::ostringstream out;
    std::ostringstream err;
    const int status = IconScriptRunner::Run(session, "s.txt", Parsed(text), out, err, shoot);
    return {status, out.str(), err.str()};
}

// Both functions share one signature, so each test loops over the two scenes and names the one
// that failed.
const Scene Scenes[] = {{"game", RunGame}, {"icon", RunIcon}};

TEST(ScriptSharedLines, EachShotIsTakenInTurnAndTheRunGoesOn) {
    for (const Scene& scene : Scenes) {
        std::vector<std::string> taken;
        const Outcome run =
            scene.run("shot a.png\nwait 0.1\nshot b.png\ndump\n", [&](const std::string& path) {
                // The list is captured by reference, which is fine because the shooter is called
                // only while run is still going.
                taken.push_back(path);
                return std::string();
            });
        EXPECT_EQ(run.status, 0) << scene.name;
        EXPECT_EQ(run.err, "") << scene.name;
        EXPECT_EQ(taken, (std::vector<std::string>{"a.png", "b.png"})) << scene.name;
        EXPECT_NE(run.out, "") << scene.name << ": the dump after the shots";
    }
}

TEST(ScriptSharedLines, AShotThatCannotBeWrittenStopsTheRunAtItsLine) {
    for (const Scene& scene : Scenes) {
        int calls = 0;
        const Outcome run = scene.run("wait 0.1\nshot a.png\nshot b.png\ndump\n", [&](const std::string&) {
            ++calls;
            return std::string("the disk is full");
        });
        EXPECT_EQ(run.status, 2) << scene.name;
        // The message is the script's name, the line of the failing shot and the shooter's own
        // text, ended by one newline.
        EXPECT_EQ(run.err, "s.txt:2: the disk is full\n") << scene.name;
        EXPECT_EQ(calls, 1) << scene.name << ": nothing runs after the refused shot";
        EXPECT_EQ(run.out, "") << scene.name;
    }
}

TEST(ScriptSharedLines, WithoutAShooterShotsAreSkipped) {
    for (const Scene& scene : Scenes) {
        // The empty braces make an std::function with no target. Calling one throws, so a runner
        // has to test for it first and treat it as a skip, not as a failed shot.
        const Outcome run = scene.run("shot a.png\ndump\n", {});
        EXPECT_EQ(run.status, 0) << scene.name;
        EXPECT_NE(run.out, "") << scene.name;
    }
}

} // namespace
