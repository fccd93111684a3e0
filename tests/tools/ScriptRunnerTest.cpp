// The script lines that set the game's inputs and services, run against a started session, with
// their effect read from the engine's own systems.

#include "tools/ScriptRunner.h"

#include "TempFolder.h"
#include "characters/Autopilot.h"
#include "platform/core/Engine.h"
#include "platform/services/AdsStandIn.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/JoystickRegistry.h"
#include "tools/GameSession.h"
#include "tools/ScriptParser.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>

using namespace Project::Scripts;

namespace {

// Starts a game session on a save store in a temporary folder before each test body, then lets the
// body feed it script text. Run parses the text, executes the commands on that session and hands
// back the status. The session lives as long as the test, so a second Run builds on what the first
// one left, and references taken from the engine in between stay usable.
class ScriptRunnerTest : public ::testing::Test {
protected:
    ScriptRunnerTest() {
        GameOptions options;
        options.save = (folder / "save.db").string();
        options.seed = 3;
        GameSession::Opened opened = GameSession::Open(options);
        EXPECT_TRUE(opened.session) << opened.error;
        session = std::move(opened.session);
        session->Start();
    }

    int Run(const std::string& text) {
        ScriptParser::Result script = ScriptParser::Parse("s.txt", text);
        EXPECT_TRUE(script.ok) << script.error;
        std::ostringstream out;
        std::ostringstream err;
        const int status = ScriptRunner::Run(*session, "s.txt", script.commands, out, err);
        // A script run through this helper must keep standard error empty, so one that is meant to
        // fail cannot use it.
        EXPECT_EQ(err.str(), "");
        return status;
    }
    Platform::Engine& Engine() { return session->GetEngine(); }

    ToolsTest::TempFolder folder;
    // Declared after folder and so destroyed before it, which lets the session go while the folder
    // of its save file is still there.
    std::unique_ptr<GameSession> session;
};

TEST_F(ScriptRunnerTest, AdsSetsTheStandInsMode) {
    for (Platform::AdsStandInMode mode :
         {Platform::AdsStandInMode::Never, Platform::AdsStandInMode::Finish, Platform::AdsStandInMode::Skip,
          Platform::AdsStandInMode::Fail, Platform::AdsStandInMode::Ready}) {
        // The script word comes from the mode's own name, so this also holds the names and the
        // script's ads command to one spelling.
        const std::string name(Platform::AdsStandInModeName(mode));
        ASSERT_EQ(Run("ads " + name), 0);
        EXPECT_EQ(Engine().System<Platform::DeviceServices>().DesktopAds().Mode(), mode) << name;
    }
}

TEST_F(ScriptRunnerTest, TheAutopilotTakesItsSkillAndLetsGoOfTheStickWhenOff) {
    ASSERT_EQ(Run("autopilot 0.25"), 0);
    Autopilot& pilot = Engine().System<Autopilot>();
    EXPECT_TRUE(pilot.IsEnabled());
    EXPECT_FLOAT_EQ(pilot.Skill(), 0.25f);

    Platform::Joystick& joystick = *Engine().System<Platform::JoystickRegistry>().Find("joystick");
    // Autopilot goes off before the joystick line, so the axes read below are the script's.
    ASSERT_EQ(Run("autopilot off\njoystick 0.5 -0.5"), 0);
    EXPECT_FALSE(pilot.IsEnabled());
    joystick.Enable();
    // Exact comparison works because 0.5 has an exact float value. The axes were set before Enable
    // and have to survive it.
    EXPECT_EQ(joystick.Axes(), Platform::Vec2(0.5f, -0.5f));
    ASSERT_EQ(Run("joystick 0 0"), 0);
    EXPECT_EQ(joystick.Axes(), Platform::Vec2(0.0f));
}

} // namespace
