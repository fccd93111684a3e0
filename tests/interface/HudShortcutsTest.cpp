// The HUD's named input actions on the game scene: each taps its own button as a finger would, the
// settings key finds whichever settings panel the game has, and the bindings leave with the scene.

#include "interface/HudShortcuts.h"

#include "characters/Autopilot.h"
#include "flow/GameController.h"
#include "platform/core/Object.h"
#include "platform/services/InputActions.h"
#include "platform/ui/Image.h"
#include "scene/GameSceneFixture.h"

#include <functional>

using namespace Platform;
using namespace Project::Scripts;

namespace {

class HudShortcutsTest : public ContentTest::GameSceneFixture, public ::testing::WithParamInterface<bool> {
protected:
    HudShortcutsTest() {
        // A level after the tutorial: its set-up waits for the serve tap.
        settings.resetMode = DataResetMode::AllButLevel;
        settings.debugLevel = 2;
        settings.gameHasSound = GetParam();
        BuildScene();
        controller = parts.gameController->GetComponent<GameController>();
    }

    bool FramesUntil(const std::function<bool()>& condition, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (condition()) {
                return true;
            }
            Frames(1);
        }
        return condition();
    }
    bool Trigger(std::string_view action) { return engine.System<InputActions>().Trigger(action); }
    bool Shown(const Image* panel) const { return panel->GetObject().IsActiveInHierarchy(); }
    bool BombInPlay() const { return controller->GetState().theBall != nullptr; }

    GameController* controller = nullptr;
};

TEST_P(HudShortcutsTest, EachActionTapsOnlyItsOwnButton) {
    Image* panel =
        GetParam() ? controller->hud.settingsVibrationSoundPanel : controller->hud.settingsVibrationOnlyPanel;
    Image* otherPanel =
        GetParam() ? controller->hud.settingsVibrationOnlyPanel : controller->hud.settingsVibrationSoundPanel;
    // The serve prompt up and the level's fade-in gone from over the settings button.
    ASSERT_TRUE(FramesUntil(
        [&] { return Autopilot::ServePromptTappable(*controller) && !Shown(controller->hud.fadeImage); },
        5.0));

    EXPECT_TRUE(Trigger(HudShortcuts::ContinueAction)); // runs, but the level-over screen is not up
    EXPECT_TRUE(Trigger(HudShortcuts::SettingsAction));
    ASSERT_TRUE(FramesUntil([&] { return Shown(panel); }, 1.0)) << "the settings did not open";
    EXPECT_FALSE(Shown(otherPanel));
    Seconds(0.5);

    Trigger(HudShortcuts::ServeAction); // the panel lies over the prompt
    Trigger(HudShortcuts::ContinueAction);
    EXPECT_FALSE(FramesUntil([&] { return BombInPlay(); }, 1.5));
    EXPECT_TRUE(Shown(panel)) << "nothing on the panel was tapped";
    EXPECT_EQ(controller->gameState, GameSate::Playing);

    Trigger(HudShortcuts::SettingsAction);
    ASSERT_TRUE(FramesUntil([&] { return !Shown(panel); }, 2.0)) << "the settings did not close";
    Seconds(0.3);

    Trigger(HudShortcuts::ServeAction);
    EXPECT_TRUE(FramesUntil([&] { return BombInPlay(); }, 3.0)) << "no serve";
}

TEST_P(HudShortcutsTest, TheBindingsLeaveWithTheScene) {
    auto& actions = engine.System<InputActions>();
    for (std::string_view action :
         {HudShortcuts::ServeAction, HudShortcuts::SettingsAction, HudShortcuts::ContinueAction}) {
        EXPECT_TRUE(actions.IsBound(action)) << action;
    }
    EXPECT_TRUE(actions.IsTriggeredBy(HudShortcuts::ServeAction, InputControl::Space));
    EXPECT_TRUE(actions.IsTriggeredBy(HudShortcuts::SettingsAction, InputControl::PadStart));
    GetScene().Clear();
    for (std::string_view action :
         {HudShortcuts::ServeAction, HudShortcuts::SettingsAction, HudShortcuts::ContinueAction}) {
        EXPECT_FALSE(actions.IsBound(action)) << action;
        EXPECT_FALSE(actions.Trigger(action)) << action;
    }
}

INSTANTIATE_TEST_SUITE_P(Panels, HudShortcutsTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& testCase) {
                             return testCase.param ? std::string("VibrationAndSound")
                                                   : std::string("VibrationOnly");
                         });

} // namespace
