// The settings panels: the redraw from the settings, the toggles with their lock during a press and
// their pulses, the panel's opening and closing with the joystick and the bomb, and the settings
// button made unusable for a serve.

#include "ball/Ball.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Button.h"
#include "scene/GameSceneFixture.h"
#include "scene/GameSceneParts.h"
#include "scene/PoolItems.h"
#include "support/SceneFixture.h"
#include "support/VectorExpect.h"

#include <string>

using namespace Project::Scripts;
using Platform::Rgba8;

namespace {

// Checks the settings panels through the game controller, mostly in a small fixture scene and at
// the end in the game's own scene. A test puts the stored settings in place, starts the game, then
// taps buttons on the canvas or calls the controller's handlers directly. Seconds moves time on
// between the steps so that presses, redraws and panel movements can run their course. Results are
// read back from the controller's state, the HUD's widgets, the joystick and the haptics counter,
// which keeps counting from one case to the next. The order matters throughout: settings are
// written before the start, and HUD pointers are read after it.
class Settings : public Support::SceneFixture {
protected:
    GameController::State State() const { return game.controller->GetState(); }
    GameController& Controller() const { return *game.controller; }
    // A running total, so tests take a reading first and compare the difference after the tap.
    int64_t LightPulses() const { return haptics.Counters().light; }
    // Goes through the canvas like a finger, so the tap can be refused: the outcome is Pressed
    // when the button takes it and Blocked when the button is unusable.
    Platform::TapOutcome Tap(const Platform::Object& object) {
        return game.canvas->TapObject(object).outcome;
    }
    Platform::TapOutcome Tap(const Platform::Component& component) { return Tap(component.GetObject()); }

    // The label is handed over as its rect; the text sits in a TextLabel on the same object, which
    // must exist because the result is not checked.
    std::string LabelText(const Platform::RectTransform& label) const {
        return label.GetObject().GetComponent<Platform::TextLabel>()->text;
    }
    // Taps the settings button and waits until the panel has come in.
    void OpenSettings() {
        // A failed ASSERT leaves only this helper, not the calling test, which carries on with the
        // panel still closed.
        ASSERT_EQ(Tap(*Controller().hud.settingsButton), Platform::TapOutcome::Pressed);
        Seconds(0.7);
    }
    // The caller names the close button because the full panel and the vibration-only panel each
    // have their own.
    void CloseSettings(const Platform::RectTransform& closeButton) {
        ASSERT_EQ(Tap(closeButton), Platform::TapOutcome::Pressed);
        // Callers check that the panel is hidden as soon as this returns, so the wait has to
        // outlast the closing movement.
        Seconds(0.6);
    }
    // Stored settings: 0 means on.
    void StartWith(bool vibrationOn, bool soundOn, bool musicOn) {
        SetStoreInt(Constants::VibrationOn, vibrationOn ? 0 : 1);
        SetStoreInt(Constants::SoundOn, soundOn ? 0 : 1);
        SetStoreInt(Constants::MusicOn, musicOn ? 0 : 1);
        // The store has to be filled before the start, since the toggles are expected to show
        // these values from their first redraw: a sound setting stored as 1 comes up as OFF.
        StartGame();
        Seconds(0.5);
    }
};

// Sound alone is off, so one start covers both looks, and a sound toggle drawn from a neighbour's
// setting would fail.
TEST_F(Settings, EachToggleIsDrawnFromItsSetting) {
    StartWith(true, false, true);
    struct Case {
        const char* name;
        Platform::Button* button;
        Platform::Image* knob;
        Platform::RectTransform* label;
        bool on;
    };
    // The table is built after the start because its pointers come from the running controller's
    // HUD.
    for (const Case test :
         {Case{"vibration", Controller().hud.vibrationButton, Controller().hud.vibrationButtonToggle,
               Controller().hud.vibrationToggleText, true},
          Case{"sound", Controller().hud.soundButton, Controller().hud.soundButtonToggle,
               Controller().hud.soundToggleText, false},
          Case{"music", Controller().hud.musicButton, Controller().hud.musicButtonToggle,
               Controller().hud.musicToggleText, true}}) {
        SCOPED_TRACE(test.name);
        EXPECT_TRUE(test.button->GetObject().IsActiveSelf());
        EXPECT_EQ(LabelText(*test.label), test.on ? "ON" : "OFF");
        // The background tint belongs to the button's own Image; the knob is a separate Image with
        // a stronger colour, which the label shares.
        EXPECT_EQ(test.button->GetObject().GetComponent<Platform::Image>()->GetColour(),
                  test.on ? Rgba8(192, 255, 224) : Rgba8(255, 206, 194));
        EXPECT_EQ(test.knob->GetColour(), test.on ? Rgba8(55, 255, 155) : Rgba8(255, 84, 54));
        // Knob and label swap sides: on puts the knob at -80 and the text at 45, off puts them at
        // 80 and -45, so the text stands on the side the knob has left free.
        Support::ExpectNear(test.knob->GetRectTransform()->GetAnchoredPosition(),
                            Platform::Vec2(test.on ? -80.0f : 80.0f, 0.0f), 1e-4f);
        Support::ExpectNear(test.label->GetAnchoredPosition(),
                            Platform::Vec2(test.on ? 45.0f : -45.0f, -10.5f), 1e-4f);
        EXPECT_EQ(test.label->GetObject().GetComponent<Platform::TextLabel>()->GetColour(),
                  test.on ? Rgba8(55, 255, 155) : Rgba8(255, 84, 54));
    }
    // This test sets neither the haptics support nor the music flag, so it counts on the fixture
    // starting with both available.
    EXPECT_FALSE(Controller().hud.vibrationNotSupportedText->IsActiveSelf());
    EXPECT_FALSE(Controller().hud.musicComingSoonText->IsActiveSelf());
}

TEST_F(Settings, TheNotesStandInForTogglesThatCannotBeUsed) {
    struct Case {
        const char* name;
        bool hasSound;
        bool hasMusic;
        bool supported;
        std::vector<bool> shown; // vibration, its note, music, its note, vibration only, its note
    };
    for (const Case& test :
         {Case{"full panel, no haptics", true, true, false, {false, true, true, false, false, false}},
          Case{"full panel, no music", true, false, true, {true, false, false, true, false, false}},
          Case{"vibration only", false, false, true, {false, false, false, false, true, false}},
          Case{"vibration only, no haptics",
               false,
               false,
               false,
               {false, false, false, false, false, true}}}) {
        SCOPED_TRACE(test.name);
        // Stored the same way round as the toggles: 0 means the device can vibrate, 1 means it
        // cannot.
        SetStoreInt(Constants::DeviceSupportsVibration, test.supported ? 0 : 1);
        settings.gameHasSound = test.hasSound;
        settings.gameHasMusic = test.hasMusic;
        // Set before StartGame so that the widgets are already wrong when the redraw comes. The
        // lambda holds this pass's case by reference and must not run after the pass; the next one
        // replaces it first.
        configure = [&](GameController& controller) {
            // Each starts the other way from where the redraw must leave it: one it forgets shows.
            Platform::Object* widgets[] = {&controller.hud.vibrationButton->GetObject(),
                                           controller.hud.vibrationNotSupportedText,
                                           &controller.hud.musicButton->GetObject(),
                                           controller.hud.musicComingSoonText,
                                           &controller.hud.vibrationOnlyButton->GetObject(),
                                           controller.hud.vibrationOnlyNotSupportedText};
            // The widgets, Case::shown and the list read back below share one index order, so a
            // new widget has to go into the same place in all three. In the first case shown[0] is
            // false, so the vibration button starts active and the redraw has to hide it.
            for (size_t i = 0; i < std::size(widgets); ++i) {
                widgets[i]->SetActive(!test.shown[i]);
            }
        };
        StartGame();
        GameController& c = Controller();
        const std::vector<bool> shown = {c.hud.vibrationButton->GetObject().IsActiveSelf(),
                                         c.hud.vibrationNotSupportedText->IsActiveSelf(),
                                         c.hud.musicButton->GetObject().IsActiveSelf(),
                                         c.hud.musicComingSoonText->IsActiveSelf(),
                                         c.hud.vibrationOnlyButton->GetObject().IsActiveSelf(),
                                         c.hud.vibrationOnlyNotSupportedText->IsActiveSelf()};
        // Only the panel the game uses is compared: indices 0 to 3 with sound, 4 and 5 without.
        // The other panel's widgets were also set the wrong way round, and the test does not ask
        // for them to be put right.
        if (test.hasSound) {
            EXPECT_EQ(std::vector<bool>(shown.begin(), shown.begin() + 4),
                      std::vector<bool>(test.shown.begin(), test.shown.begin() + 4));
        } else {
            EXPECT_EQ(std::vector<bool>(shown.begin() + 4, shown.end()),
                      std::vector<bool>(test.shown.begin() + 4, test.shown.end()));
        }
    }
}

TEST_F(Settings, WithoutSoundTheButtonOpensTheVibrationOnlyPanel) {
    settings.gameHasSound = false;
    StartWith(true, true, true);
    OpenSettings();
    EXPECT_TRUE(Controller().hud.settingsVibrationOnlyPanel->GetObject().IsActiveSelf());
    EXPECT_FALSE(Controller().hud.settingsVibrationSoundPanel->GetObject().IsActiveSelf());
    ASSERT_EQ(Tap(*Controller().hud.vibrationOnlyButton), Platform::TapOutcome::Pressed);
    EXPECT_FALSE(State().vibrationOn);
    // Lets the toggle's press and redraw pass before the close button is tapped.
    Seconds(0.3);
    CloseSettings(*Controller().hud.closeSettingsVibrationOnlyPanelButton);
    EXPECT_FALSE(Controller().hud.settingsVibrationOnlyPanel->GetObject().IsActiveSelf());
    EXPECT_FALSE(State().canvasOn);
}

// Calls the handler directly instead of tapping the canvas, so what is tested is the controller's
// own lock and not the blocking of touches.
TEST_F(Settings, ASecondToggleTapDuringThePressIsIgnoredAndALaterOneFlipsBack) {
    StartWith(false, true, true);
    OpenSettings();
    struct Case {
        double gap;
        std::vector<bool> after; // the sound setting after each tap
    };
    // Sound starts on. With a gap of 0.1 s the first tap turns it off and the second is ignored,
    // giving off, off; after 0.3 s the lock has gone and the second tap turns it on again, giving
    // off, on.
    for (const Case& test : {Case{0.1, {false, false}}, Case{0.3, {false, true}}}) {
        SCOPED_TRACE(test.gap);
        std::vector<bool> after;
        Controller().SoundButtonTapped();
        // Read with no time passed: the setting flips inside the call, while its label waits for
        // the redraw.
        after.push_back(State().soundOn);
        Seconds(test.gap);
        Controller().SoundButtonTapped();
        after.push_back(State().soundOn);
        EXPECT_EQ(after, test.after);
        Seconds(0.5);
        EXPECT_EQ(LabelText(*Controller().hud.soundToggleText), State().soundOn ? "ON" : "OFF") << "redrawn";
        // Each case counts on sound being on at its start. The first case ends with it off, so one
        // more tap restores it, and the wait clears that tap's lock.
        if (!State().soundOn) {
            Controller().SoundButtonTapped();
            Seconds(0.5);
        }
    }
}

TEST_F(Settings, TheLabelChangesOnlyInTheRedrawAfterTheKnobHasMoved) {
    StartWith(false, true, true);
    OpenSettings();
    Controller().MusicButtonTapped();
    EXPECT_FALSE(State().musicOn);
    // One press is looked at three times: at 0.05 s the label is blinking with its old text, by
    // 0.15 s the knob has arrived and the text has changed, and by 0.25 s the label is opaque
    // again.
    Seconds(0.05);
    EXPECT_EQ(LabelText(*Controller().hud.musicToggleText), "ON");
    EXPECT_LT(Controller().hud.musicToggleText->GetObject().GetComponent<Platform::TextLabel>()->GetAlpha(),
              1.0f)
        << "it blinks";
    Seconds(0.1);
    EXPECT_EQ(LabelText(*Controller().hud.musicToggleText), "OFF");
    Support::ExpectNear(Controller().hud.musicButtonToggle->GetRectTransform()->GetAnchoredPosition(),
                        Platform::Vec2(80.0f, 0.0f), 1e-3f);
    Seconds(0.1);
    EXPECT_NEAR(Controller().hud.musicToggleText->GetObject().GetComponent<Platform::TextLabel>()->GetAlpha(),
                1.0f, 1e-3f)
        << "back after its blink";
}

// The pulse at the tap follows the vibration setting before the flip, the one at the redraw the
// setting after it. Turning vibration on therefore gives 0 then 1, turning it off 1 then 0, and
// the other toggles give 1 and 1.
TEST_F(Settings, TogglesPulseAtTheTapAndAtTheRedrawWhileVibrationIsOn) {
    struct Case {
        const char* name;
        bool vibrationBefore;
        // A pointer to the handler lets one table drive all three toggles.
        void (GameController::*tap)();
        int atTap;
        int atRedraw;
    };
    for (const Case test : {Case{"vibration on", false, &GameController::VibrationButtonTapped, 0, 1},
                            Case{"vibration off", true, &GameController::VibrationButtonTapped, 1, 0},
                            Case{"sound", true, &GameController::SoundButtonTapped, 1, 1},
                            Case{"music", true, &GameController::MusicButtonTapped, 1, 1}}) {
        SCOPED_TRACE(test.name);
        StartWith(test.vibrationBefore, true, true);
        OpenSettings();
        // Read only once the panel is open, so that pulses from earlier cases or from the opening
        // are left out.
        const int64_t start = LightPulses();
        (Controller().*test.tap)();
        EXPECT_EQ(LightPulses() - start, test.atTap);
        // This check and the next enclose the redraw: no new pulse by 0.1 s, and the second one
        // there by 0.15 s.
        Seconds(0.1);
        EXPECT_EQ(LightPulses() - start, test.atTap) << "nothing before the knob arrives";
        Seconds(0.05);
        EXPECT_EQ(LightPulses() - start, test.atTap + test.atRedraw);
        // A longer wait, so that a pulse given twice or late would show in the total.
        Seconds(0.5);
        EXPECT_EQ(LightPulses() - start, test.atTap + test.atRedraw);
    }
}

TEST_F(Settings, ClosingLeavesTheJoystickOffOverTheServePromptAndTheLevelOverScreen) {
    enum class Moment { ServePrompt, InPlay, LevelOver };
    struct Case {
        const char* name;
        Moment moment;
        bool joystickAfter;
    };
    for (const Case test : {Case{"waiting for the serve tap", Moment::ServePrompt, false},
                            Case{"in play, the serve over", Moment::InPlay, true},
                            Case{"over the level-over screen", Moment::LevelOver, false}}) {
        SCOPED_TRACE(test.name);
        StartWith(true, true, true);
        if (test.moment == Moment::InPlay) {
            // The tap starts play, and CanPause is called by hand to mark the serve as over, which
            // leaves the settings button usable for OpenSettings.
            ASSERT_EQ(Tap(*game.firstInteractionButton), Platform::TapOutcome::Pressed);
            Controller().CanPause();
        } else if (test.moment == Moment::LevelOver) {
            Controller().LevelCompleted();
        }
        Seconds(0.3);
        OpenSettings();
        // The joystick is off in every case while the panel is up, so the check after closing
        // shows whether the close itself turned it on.
        EXPECT_FALSE(joystick.IsEnabled());
        EXPECT_TRUE(State().canvasOn);
        // The panel's first child comes to rest at 1.1 times its size, not at 1, and must have got
        // there within the wait in OpenSettings.
        EXPECT_NEAR(Controller().hud.settingsVibrationSoundPanel->GetObject().GetChild(0)->GetLocalScale().x,
                    1.1f, 1e-3f);
        CloseSettings(*Controller().hud.closeSettingsPanelButton);
        EXPECT_EQ(joystick.IsEnabled(), test.joystickAfter);
        EXPECT_FALSE(Controller().hud.settingsVibrationSoundPanel->GetObject().IsActiveSelf());
        EXPECT_FALSE(State().canvasOn);
    }
}

TEST_F(Settings, TheSettingsButtonIsGreyedAndDeafForTheLengthOfAServe) {
    StartWith(true, true, true);
    Controller().CannotPause();
    // Kept as a reference so that the same image can be read again after CanPause.
    const Platform::Image& image =
        *Controller().hud.settingsButton->GetObject().GetComponent<Platform::Image>();
    EXPECT_EQ(image.GetColour(), Rgba8(255, 255, 255, 120));
    EXPECT_EQ(Tap(*Controller().hud.settingsButton), Platform::TapOutcome::Blocked);
    // Gives a panel opened by mistake the time to appear before it is looked for.
    Seconds(0.5);
    EXPECT_FALSE(Controller().hud.settingsVibrationSoundPanel->GetObject().IsActiveSelf());
    Controller().CanPause();
    EXPECT_EQ(image.GetColour(), Rgba8(255, 255, 255, 255));
    EXPECT_EQ(Tap(*Controller().hud.settingsButton), Platform::TapOutcome::Pressed);
}

// The bomb in the game's own scene, paused by the panel and resumed by its close.
class SettingsScene : public ContentTest::GameSceneFixture {
protected:
    SettingsScene() {
        // A level after the tutorial, whose set-up waits for the serve tap with no bomb out.
        settings.resetMode = DataResetMode::AllButLevel;
        settings.debugLevel = 2;
        // The settings above must be filled in first, since the level is set up from them.
        BuildScene();
        Seconds(1.0);
    }
    Platform::TapOutcome Tap(const Platform::RectTransform& rect) {
        return parts.hud.canvas->TapObject(rect.GetObject()).outcome;
    }
};

TEST_F(SettingsScene, OpeningAndClosingThePanelInARallyFreezesTheBombAndResumesItsVelocity) {
    // The bomb is spawned and struck by hand, which puts a rally in progress without going through
    // the serve.
    Platform::Object* object =
        engine.Pools().Get(PoolItems::Generic).Spawn("Ball", {0.0f, 1.0f, 6.0f}, Platform::QuatIdentity());
    ASSERT_NE(object, nullptr);
    auto& ball = *object->GetComponent<Ball>();
    auto& body = *object->GetComponent<Platform::RigidBody>();
    ball.Spawned(false);
    ball.InitForce(parts.court.courtCollider, true);
    Seconds(0.25);
    ball.RacketHit(true);
    Seconds(0.2);
    auto* controller = parts.gameController->GetComponent<GameController>();
    // Checked before the pause: if the controller held another bomb or none, the failures further
    // down would be hard to read.
    ASSERT_EQ(controller->GetState().theBall, &ball);

    const Platform::Vec3 velocity = body.GetVelocity();
    // A bomb at rest would pass the freezing and resuming checks without proving anything.
    ASSERT_GT(std::abs(velocity.z), 1.0f) << "in flight";
    ASSERT_EQ(Tap(*parts.hud.settingsButton), Platform::TapOutcome::Pressed);
    // No frame runs between the tap and this check, so the pause has to take hold within the tap
    // itself.
    EXPECT_TRUE(ball.GetState().ballPaused);
    const Platform::Vec3 frozenAt = object->GetPosition();
    // At more than 1 unit a second along z, an unfrozen bomb would travel far beyond the 0.0001
    // tolerance in this time.
    Seconds(1.0);
    EXPECT_TRUE(parts.hud.settingsVibrationSoundPanel->GetObject().IsActiveInHierarchy());
    Support::ExpectNear(object->GetPosition(), frozenAt, 1e-4f);

    ASSERT_EQ(Tap(*parts.hud.closeSettingsPanelButton), Platform::TapOutcome::Pressed);
    // Stops after 60 frames, so a panel that never hides fails the check below instead of hanging
    // the test.
    for (int frame = 0; frame < 60 && parts.hud.settingsVibrationSoundPanel->GetObject().IsActiveSelf();
         ++frame) {
        EXPECT_TRUE(ball.GetState().ballPaused) << "until the panel is hidden";
        Frames(1);
    }
    EXPECT_FALSE(parts.hud.settingsVibrationSoundPanel->GetObject().IsActiveSelf());
    // No frame has run since the panel was seen hidden, so the bomb must be released in the same
    // frame that hides it.
    EXPECT_FALSE(ball.GetState().ballPaused);
    Support::ExpectNear(body.GetVelocity(), velocity, 1e-4f);
    // Three frames at 60 a second are 0.05 s, in which a bomb faster than 1 unit a second covers
    // more than the 0.05 asked for.
    Frames(3);
    EXPECT_GT(glm::length(object->GetPosition() - frozenAt), 0.05f) << "moving again";
}

} // namespace
