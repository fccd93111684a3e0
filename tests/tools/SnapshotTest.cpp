// The snapshot of the screens over the game: the level-over texts as the screen writes them, and the
// screen's parts and the settings panel in the shown list while they are up.

#include "tools/Snapshot.h"

#include "JsonValue.h"
#include "TempFolder.h"
#include "flow/GameController.h"
#include "platform/app/HeadlessLoop.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "scene/GameSceneParts.h"
#include "tools/GameSession.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Project::Scripts;
using ToolsTest::JsonValue;

namespace {

// Plays a real game session headless and checks what its snapshot says about the level-over screen
// and the settings panel. The fixture opens a session on a save in its own temporary folder and
// runs it until the game is set up. Each test then acts through the controller or a tap on the
// canvas, runs the loop on so that the screen can move, and reads the result from a new Dump().
class SnapshotScreens : public ::testing::Test {
protected:
    SnapshotScreens() {
        GameOptions options;
        options.save = (folder / "save.db").string();
        options.resetMode = DataResetMode::AllButLevel;
        options.debugLevel = 2; // after the tutorial
        GameSession::Opened opened = GameSession::Open(options);
        // EXPECT, because GoogleTest's fatal assertions cannot be used in a constructor.
        EXPECT_NE(opened.session, nullptr) << opened.error;
        session = std::move(opened.session);
        session->Start();
        session->Loop().RunFor(1.5); // set up, and a video loaded by the ads stand-in
    }

    // Takes a new snapshot on each call, so a value kept from before an action still shows the old
    // state. Text that does not parse fails the test but yields an empty value.
    JsonValue Dump() {
        std::optional<JsonValue> parsed = JsonValue::Parse(Snapshot::Write(*session));
        EXPECT_TRUE(parsed.has_value());
        return parsed.value_or(JsonValue{});
    }
    GameController& Controller() { return *session->Controller(); }

    // Declared before the session and so destroyed after it: the folder with the save outlasts the
    // game that uses it.
    ToolsTest::TempFolder folder;
    std::unique_ptr<GameSession> session;
};

TEST_F(SnapshotScreens, TheLevelOverScreenWritesItsTextsAndShowsItsPartsByTheOutcome) {
    struct Case {
        bool won;
        const char* title;
        const char* caption;
        std::vector<const char*> shown;
        std::vector<const char*> hidden;
    };
    // Read before any outcome is reported, since winning moves the controller on to the next
    // level.
    const int reward = Controller().CurrentLevel().reward;
    // The won case comes first because its "No thanks" leads back to play, which is where the lost
    // case has to start.
    for (const Case& test :
         {Case{true,
               "VICTORY",
               "No thanks",
               {"levelOverBar", "levelOverCoinDisplay", "levelOverDoubleButton", "levelOverNormalButton"},
               {}},
          Case{false,
               "GAME OVER",
               "Retry",
               {"levelOverBar", "levelOverNormalButton"},
               {"levelOverCoinDisplay", "levelOverDoubleButton"}}}) {
        SCOPED_TRACE(test.title);
        JsonValue before = Dump();
        // With the parts known to be off screen beforehand, finding them later proves that this
        // outcome brought them in.
        for (const char* name :
             {"levelOverBar", "levelOverCoinDisplay", "levelOverDoubleButton", "levelOverNormalButton"}) {
            EXPECT_FALSE(before["shown"].Contains(name)) << name << " waits off screen";
        }
        if (test.won) {
            Controller().LevelCompleted();
        } else {
            Controller().LevelFailed();
        }
        session->Loop().RunFor(2.0);
        JsonValue dump = Dump();
        EXPECT_EQ(dump["gameState"].text, "OverUI");
        EXPECT_EQ(dump["texts"]["levelOverTitle"].text, test.title);
        EXPECT_EQ(dump["texts"]["levelOverNormalCaption"].text, test.caption);
        // A loss pays a third in whole-number division, so a reward of 50 would show as +16.
        EXPECT_EQ(dump["texts"]["levelOverAmount"].text,
                  "+" + std::to_string(test.won ? reward : reward / 3));
        for (const char* name : test.shown) {
            EXPECT_TRUE(dump["shown"].Contains(name)) << name;
        }
        for (const char* name : test.hidden) {
            EXPECT_FALSE(dump["shown"].Contains(name)) << name;
        }
        if (!test.won) {
            break;
        }
        // "No thanks": the coins fly, the screen closes and the next level is set up.
        const Platform::RectTransform& normal = *Controller().hud.levelOverNormalButton;
        // Pressed means that the tap reached the button itself, so this also fails if the button
        // cannot be pressed where it stands.
        ASSERT_EQ(session->Parts().hud.canvas->TapObject(normal.GetObject()).outcome,
                  Platform::TapOutcome::Pressed);
        session->Loop().RunFor(4.0);
        EXPECT_EQ(Dump()["gameState"].text, "Playing");
    }
}

TEST_F(SnapshotScreens, TheOpenSettingsPanelIsShownWithItsToggles) {
    const Platform::RectTransform& button = *Controller().hud.settingsButton;
    ASSERT_EQ(session->Parts().hud.canvas->TapObject(button.GetObject()).outcome,
              Platform::TapOutcome::Pressed);
    session->Loop().RunFor(0.7);
    JsonValue dump = Dump();
    for (const char* name :
         {"settingsVibrationSoundPanel", "vibrationButton", "soundButton", "musicButton"}) {
        EXPECT_TRUE(dump["shown"].Contains(name)) << name;
    }
    // The panel with the sound toggles and the vibration-only one are separate objects, and
    // opening the first must not bring up the second.
    EXPECT_FALSE(dump["shown"].Contains("settingsVibrationOnlyPanel"));
}

} // namespace
