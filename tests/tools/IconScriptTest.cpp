// `script --icon`: scenario scripts against the icon character's scene, headless. Every tap serves
// one bomb; lines that belong to the game are refused before anything runs.

#include "JsonValue.h"
#include "TempFolder.h"
#include "tools/ScriptTool.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace Project::Scripts;
using ToolsTest::JsonValue;

namespace {

// What one run left behind: its exit status, its error text and one parsed value for each output
// line, in script order.
struct IconRun {
    int status = 0;
    std::vector<JsonValue> dumps;
    std::string err;
};

class IconScriptTest : public ::testing::Test {
protected:
    // The save path is set although the icon scene should not use it, so that a test can check
    // that no file appears there.
    IconScriptTest() {
        options.icon = true;
        options.game.save = (folder / "save.db").string();
        options.game.seed = 3;
    }

    // Writes the text as icon.txt, the name that refusals quote before the line number, and runs
    // it. The status is returned unchecked, because the refusal test expects a failure.
    IconRun Run(const std::string& text) {
        options.file = folder.Write("icon.txt", text).string();
        std::ostringstream out;
        std::ostringstream err;
        IconRun run;
        run.status = ScriptTool::Run(options, out, err);
        run.err = err.str();
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            auto value = JsonValue::Parse(line);
            // An ASSERT cannot be used in a function that returns a value, so a bad line is
            // reported and left out of dumps, which then comes out shorter.
            EXPECT_TRUE(value) << "not one JSON value: " << line;
            if (value) {
                run.dumps.push_back(std::move(*value));
            }
        }
        return run;
    }

    static int Bombs(const JsonValue& dump, const char* key) {
        return static_cast<int>(dump["bombs"][key].number);
    }

    // Lives as long as the fixture, so the script and any save file are still there for checks
    // after Run returns.
    ToolsTest::TempFolder folder;
    ScriptTool::Options options;
};

TEST_F(IconScriptTest, EachTapServesOneBombWhereverItLands) {
    // One dump comes before any tap and one after each tap, so the dump at index n follows n taps.
    // The last tap is at the very corner: 540 and -960 are accepted here, while 541 and -961 are
    // refused in the last test.
    const IconRun run = Run("wait 1\ndump\n"
                            "tap-at 0 0\nwait 0.5\ndump\n"
                            "tap-at -500 900\nwait 0.5\ndump\n"
                            "tap-at 540 -960\nwait 0.5\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 4u);
    const JsonValue& still = run.dumps[0];
    EXPECT_EQ(still["scene"].text, "Icon");
    EXPECT_EQ(still["icon"]["state"].text, "Idle");
    EXPECT_EQ(Bombs(still, "served"), 0);
    EXPECT_EQ(still["bomb"].kind, JsonValue::Kind::Null);
    for (int taps = 1; taps <= 3; ++taps) {
        SCOPED_TRACE(taps);
        const JsonValue& dump = run.dumps[static_cast<size_t>(taps)];
        EXPECT_EQ(dump["icon"]["state"].text, "Serve");
        // At the last dump the bombs are about 1.5, 1 and 0.5 seconds old, all short of the fuse.
        EXPECT_EQ(Bombs(dump, "served"), taps);
        // Their fuses burn 2.5 s: every one served half a second apart is still lit.
        EXPECT_EQ(Bombs(dump, "alive"), taps);
        EXPECT_EQ(Bombs(dump, "exploding"), 0);
        // The bomb is null until one is served, so its kind is settled before a member is read.
        ASSERT_EQ(dump["bomb"].kind, JsonValue::Kind::Object);
        EXPECT_FALSE(dump["bomb"]["exploded"].boolean);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "save.db")) << "the icon keeps no record";
}

TEST_F(IconScriptTest, TheBombsBlowUpAndClearAndNothingStepsWhilePaused) {
    // The wait of 2.8 s outlasts the 2.5 s fuse by a little, so the first dump catches the bomb
    // blown up but not yet cleared. The second dump comes after five seconds paused, the third
    // after five more running.
    const IconRun run = Run("tap-at 0 0\nwait 2.8\ndump\npause\nwait 5\ndump\nresume\nwait 5\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 3u);
    EXPECT_EQ(Bombs(run.dumps[0], "served"), 1);
    EXPECT_EQ(Bombs(run.dumps[0], "alive"), 0);
    EXPECT_EQ(Bombs(run.dumps[0], "exploding"), 1);
    EXPECT_TRUE(run.dumps[0]["bomb"]["exploded"].boolean);
    // Compared exactly: even a single step taken during the pause would move the clock.
    EXPECT_EQ(run.dumps[1]["time"].number, run.dumps[0]["time"].number) << "paused, nothing steps";
    EXPECT_EQ(Bombs(run.dumps[2], "exploding"), 0);
    EXPECT_EQ(run.dumps[2]["bomb"].kind, JsonValue::Kind::Null) << "gone once its smoke cleared";
    // The served count is a running total, so it stays at 1 after the bomb is gone.
    EXPECT_EQ(Bombs(run.dumps[2], "served"), 1);
}

TEST_F(IconScriptTest, LinesOfTheGameAndTapsOffTheScreenRefuseTheRunBeforeItStarts) {
    struct Case {
        const char* script;
        const char* says;
    };
    // The first row puts a valid dump ahead of the refused line. Since no dump may come out, the
    // whole script has to be checked before its first line runs.
    const Case cases[] = {
        {"dump\ntap Tap\n", "icon.txt:2: 'tap' is for the game, not the icon scene"},
        {"until knockout\n", "icon.txt:1: 'until' is for the game"},
        {"autopilot 0.5\n", "'autopilot' is for the game"},
        {"joystick 1 0\n", "'joystick' is for the game"},
        {"ads never\n", "'ads' is for the game"},
        {"store\n", "'store' is for the game"},
        {"debug SetLevel 5\n", "'debug' is for the game"},
        {"tap-at 0 0\ntap-at 541 0\n", "icon.txt:2: tap-at 541 0 is off the screen"},
        {"tap-at 0 -961\n", "icon.txt:1: tap-at 0 -961 is off the screen"},
        {"wait -1\n", "icon.txt:1: wait takes one number of seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const IconRun run = Run(c.script);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.dumps.empty()) << "nothing ran";
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // One line end means one complaint on one line.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

} // namespace
