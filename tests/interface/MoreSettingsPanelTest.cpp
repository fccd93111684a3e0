// The settings' second page on the game scene: reached from either first page by a tap or a key,
// every row used by taps and by the keys' actions, presses during a press ignored, and the way back.

#include "interface/MoreSettingsPanel.h"

#include "characters/Autopilot.h"
#include "flow/GameController.h"
#include "interface/HudShortcuts.h"
#include "platform/core/Object.h"
#include "platform/services/InputActions.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"
#include "scene/GameSceneFixture.h"

#include <functional>

using namespace Platform;
using namespace Project::Scripts;

namespace {

// Works the second settings page in the full game scene, with each test run once for a game with
// sound and once for one without, which changes the first page it is reached from. Tests open the
// first page, move on by tap or key action, and read the outcome from the controller's
// MoreSettings and the page's widgets. Tap and Trigger both wait 0.3 s afterwards, because a press
// still running swallows the next one. Tests about the press itself therefore go round these
// helpers.
class MorePage : public ContentTest::GameSceneFixture, public ::testing::WithParamInterface<bool> {
protected:
    MorePage() {
        settings.resetMode = DataResetMode::AllButLevel;
        settings.debugLevel = 2;
        // Has to be set before BuildScene, as it decides which first page the settings button
        // opens.
        settings.gameHasSound = GetParam();
        BuildScene();
        controller = parts.gameController->GetComponent<GameController>();
        page = parts.hud.morePanel;
    }

    // Tests the condition before each frame and once more after the last, so one that already
    // holds costs no time. A limit of 5.0 s is 300 frames.
    bool FramesUntil(const std::function<bool()>& condition, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (condition()) {
                return true;
            }
            Frames(1);
        }
        return condition();
    }
    void Trigger(std::string_view action) {
        // True means that the action is bound and ran, not that it changed anything: actions on a
        // page that is down still pass here.
        ASSERT_TRUE(engine.System<InputActions>().Trigger(action)) << action;
        Seconds(0.3); // past the press, whose touch catcher takes the next
    }
    TapOutcome Tap(const Component& button) {
        // Taken before the wait, so it tells how this tap was received.
        TapOutcome outcome = engine.System<UiSystem>().TapButton(button.GetObject()).outcome;
        Seconds(0.3);
        return outcome;
    }
    Image* FirstPage() const {
        return GetParam() ? controller->hud.settingsVibrationSoundPanel
                          : controller->hud.settingsVibrationOnlyPanel;
    }
    void OpenSettings() {
        // The tap needs the serve prompt up and the fade image gone, as the image lies over the
        // settings button.
        ASSERT_TRUE(FramesUntil(
            [&] {
                return Autopilot::ServePromptTappable(*controller) &&
                       !controller->hud.fadeImage->GetObject().IsActiveInHierarchy();
            },
            5.0));
        Trigger(HudShortcuts::SettingsAction);
        ASSERT_TRUE(FramesUntil([&] { return FirstPage()->GetObject().IsActiveInHierarchy(); }, 1.0));
        // An active panel may still be moving in, so it gets time to settle before its buttons are
        // used.
        Seconds(0.5);
    }
    const MoreSettings& More() const { return controller->GetMoreSettings(); }

    GameController* controller = nullptr;
    MoreSettingsPanel* page = nullptr;
};

TEST_P(MorePage, ATapOnMoreShowsThePageInTheFirstPagesPlaceAndBackReturnsToIt) {
    OpenSettings();
    // Each first page has its own button, but both lead to the same second page.
    RectTransform* more = GetParam() ? parts.hud.settingsMoreButton : parts.hud.vibrationOnlyMoreButton;
    ASSERT_EQ(Tap(*more), TapOutcome::Pressed);
    EXPECT_TRUE(page->IsOpen());
    EXPECT_FALSE(FirstPage()->GetObject().IsActiveInHierarchy());
    // Changing pages does not count as closing the settings, so the canvas flag must stay up
    // throughout.
    EXPECT_TRUE(controller->GetState().canvasOn);

    ASSERT_EQ(Tap(*page->backButton), TapOutcome::Pressed);
    // Tap has already waited 0.3 s and the page is still shrinking; with the 0.2 s below it must
    // be gone by 0.5 s.
    EXPECT_TRUE(page->IsOpen()) << "the page shrinks away first";
    Seconds(0.2);
    EXPECT_FALSE(page->IsOpen());
    EXPECT_TRUE(FirstPage()->GetObject().IsActiveInHierarchy());
    EXPECT_TRUE(controller->GetState().canvasOn) << "the first page is still up";
}

TEST_P(MorePage, EveryRowAnswersItsTaps) {
    OpenSettings();
    Tap(GetParam() ? *parts.hud.settingsMoreButton : *parts.hud.vibrationOnlyMoreButton);
    ASSERT_TRUE(page->IsOpen());

    Tap(*page->musicVolume.down);
    Tap(*page->musicVolume.down);
    Tap(*page->effectsVolume.down);
    Tap(*page->reducedMotion.button);
    Tap(*page->colourCues.button);
    Tap(*page->hapticsStrength[1].button);
    Tap(*page->textSize[1].button);
    // Volumes start at 100 and move in steps of 10: two taps down leave the music at 80, one
    // leaves the effects at 90.
    const MoreSettings expected{80, 90, true, true, HapticsStrength::Light, 125};
    EXPECT_EQ(More(), expected);
    EXPECT_EQ(page->musicVolume.value->text, "80 %");
    EXPECT_EQ(page->reducedMotion.label->text, "ON");
    // The mark has to move, not just appear: the third strength was chosen at the start and must
    // lose its mark to the second.
    EXPECT_TRUE(page->hapticsStrength[1].mark->IsActiveSelf());
    EXPECT_FALSE(page->hapticsStrength[2].mark->IsActiveSelf());
    // The text size is a percentage, so 125 becomes a scale of 1.25 for the whole interface.
    EXPECT_FLOAT_EQ(engine.System<UiSystem>().TextScale(), 1.25f);

    // A volume stops at its ends.
    for (int i = 0; i < 4; ++i) {
        // From 90 the first tap reaches 100, and the other three must leave it there.
        Tap(*page->effectsVolume.up);
    }
    EXPECT_EQ(More().effectsVolume, 100);
}

TEST_P(MorePage, ASecondTapDuringThePressDoesNothing) {
    OpenSettings();
    Tap(GetParam() ? *parts.hud.settingsMoreButton : *parts.hud.vibrationOnlyMoreButton);
    auto& ui = engine.System<UiSystem>();
    // Taps the interface directly, because the wait in Tap would outlast the press this test needs
    // to catch.
    ui.TapButton(page->musicVolume.down->GetObject());
    Seconds(0.1);
    EXPECT_EQ(ui.TapButton(page->musicVolume.down->GetObject()).outcome, TapOutcome::Blocked);
    // Skips the blocking of touches, so the page must hold a lock of its own.
    page->MusicDownTapped(); // even a direct call while the press runs
    Seconds(0.3);
    // One step from 100; had either later press counted, this would be 80 or less.
    EXPECT_EQ(More().musicVolume, 90);
}

TEST_P(MorePage, TheKeysReachAndUseEveryRowAndEscGoesBackThenCloses) {
    OpenSettings();
    Trigger(MoreSettingsPanel::OpenAction);
    ASSERT_TRUE(page->IsOpen());
    EXPECT_EQ(page->FocusedRow(), MoreSettingsPanel::MusicRow);

    // From 100 this goes to 90, 80 and back to 90, which proves both directions.
    Trigger(MoreSettingsPanel::LeftAction);
    Trigger(MoreSettingsPanel::LeftAction);
    Trigger(MoreSettingsPanel::RightAction);
    EXPECT_EQ(More().musicVolume, 90);
    Trigger(MoreSettingsPanel::UpAction); // stays on the first row
    EXPECT_EQ(page->FocusedRow(), MoreSettingsPanel::MusicRow);

    Trigger(MoreSettingsPanel::DownAction);
    Trigger(MoreSettingsPanel::LeftAction);
    EXPECT_EQ(More().effectsVolume, 90);
    Trigger(MoreSettingsPanel::DownAction);
    // A toggle row takes Confirm here and Right on the next row, so either kind of key flips it.
    Trigger(MoreSettingsPanel::ConfirmAction);
    EXPECT_TRUE(More().reducedMotion);
    Trigger(MoreSettingsPanel::DownAction);
    Trigger(MoreSettingsPanel::RightAction);
    EXPECT_TRUE(More().colourCues);
    Trigger(MoreSettingsPanel::DownAction);
    Trigger(MoreSettingsPanel::LeftAction);
    EXPECT_EQ(More().hapticsStrength, HapticsStrength::Light);
    Trigger(MoreSettingsPanel::LeftAction);
    Trigger(MoreSettingsPanel::LeftAction); // no further than off
    EXPECT_EQ(More().hapticsStrength, HapticsStrength::Off);
    Trigger(MoreSettingsPanel::DownAction);
    Trigger(MoreSettingsPanel::ConfirmAction);
    EXPECT_EQ(More().textSize, 125);
    // The focus frame follows the rows.
    EXPECT_FLOAT_EQ(page->focusFrame->GetAnchoredPosition().y, page->rowY[MoreSettingsPanel::TextSizeRow]);
    // More presses than are needed: the focus must stop at the back row and not wrap round to the
    // music row.
    for (int i = 0; i < 3; ++i) {
        Trigger(MoreSettingsPanel::DownAction);
    }
    EXPECT_EQ(page->FocusedRow(), MoreSettingsPanel::BackRow);

    // The same action means back while this page is open and close once the first page is showing,
    // so leaving altogether takes two.
    Trigger(HudShortcuts::SettingsAction);
    Seconds(0.2);
    EXPECT_FALSE(page->IsOpen());
    EXPECT_TRUE(FirstPage()->GetObject().IsActiveInHierarchy());
    Trigger(HudShortcuts::SettingsAction);
    Seconds(0.5);
    EXPECT_FALSE(FirstPage()->GetObject().IsActiveInHierarchy());
    EXPECT_FALSE(controller->GetState().canvasOn);
}

TEST_P(MorePage, ItsKeysDoNothingWhileThePageIsDown) {
    ASSERT_TRUE(FramesUntil([&] { return Autopilot::ServePromptTappable(*controller); }, 5.0));
    // A copy, not a reference: More returns the controller's own object, which would otherwise be
    // compared with itself.
    const MoreSettings before = More();
    // The settings were never opened, so even OpenAction must not bring the page up.
    for (std::string_view action : {MoreSettingsPanel::OpenAction, MoreSettingsPanel::LeftAction,
                                    MoreSettingsPanel::RightAction, MoreSettingsPanel::ConfirmAction}) {
        Trigger(action);
    }
    EXPECT_FALSE(page->IsOpen());
    EXPECT_EQ(More(), before);
}

INSTANTIATE_TEST_SUITE_P(Panels, MorePage, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& testCase) {
                             // Test name suffixes must be unique and made of letters, digits or
                             // underscores, hence words without spaces.
                             return testCase.param ? std::string("WithSound") : std::string("VibrationOnly");
                         });

} // namespace
