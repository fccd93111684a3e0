// The game controller's settings panels: the vibration-only panel and the vibration, sound and
// music panel, their toggles, their opening from the settings button and their closing.
#include "ball/Ball.h"
#include "flow/GameController.h"
#include "flow/GameControllerUi.h"
#include "interface/ToggleLook.h"
#include "platform/core/Assert.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiTweens.h"
#include "presentation/AudioController.h"

namespace Project::Scripts {

using Platform::Callback;
using Platform::Ease;
using Platform::LoopType;
using Platform::Rgba8;
using Platform::UiTweens;
using Platform::Vec4;
using namespace GameControllerUi;

namespace {

// The settings button, dimmed for the length of a serve.
const Vec4 SettingsButtonColour = Rgba8(255, 255, 255, 255);
// Same white as the normal colour but at alpha 120 of 255, so the button shows at about 47%
// opacity. CannotPause sets it and CanPause puts the full colour back.
const Vec4 SettingsButtonDimmed = Rgba8(255, 255, 255, 120);

Platform::Image& ImageOf(Platform::Button& button) {
    return On<Platform::Image>(button.GetObject());
}

// Takes any component, so a button or a knob image can be passed alike; the rectangle is looked up
// on the object that owns it. That object must have one, since the result is dereferenced.
Platform::RectTransform& RectOf(Platform::Component& component) {
    auto* rect = component.GetObject().GetComponent<Platform::RectTransform>();
    PLATFORM_ASSERT(rect != nullptr, "a settings widget has no rectangle");
    return *rect;
}

Platform::TextLabel& LabelOf(Platform::RectTransform& label) {
    return On<Platform::TextLabel>(label.GetObject());
}

// Puts a toggle straight into its resting state, with no tween. It reads the same ToggleLook as
// AnimateToggle, so a redraw after the slide lands on the values the slide ended at. It also sets
// the word, which AnimateToggle leaves alone.
void DrawToggle(bool on, Platform::Button& button, Platform::Image& knob, Platform::RectTransform& label) {
    const ToggleLook& look = ToggleLook::Of(on);
    Platform::TextLabel& text = LabelOf(label);
    text.text = look.text;
    ImageOf(button).SetColour(look.track);
    knob.SetColour(look.knob);
    RectOf(knob).SetAnchoredPosition(look.knobPosition);
    label.SetAnchoredPosition(look.labelPosition);
    text.SetColour(look.knob);
}

} // namespace

// Redraws the toggles from the stored flags; gameHasSound picks which panel's widgets are touched.
// AnimateToggle also runs it when the knob's slide ends, so with vibration on, LightVibration is
// called after a sound or music toggle too.
void GameController::SetSettingsDisplay() {
    if (gameHasSound) {
        if (_vibrationSupported) {
            Show(hud.vibrationButton->GetObject());
            Hide(*hud.vibrationNotSupportedText);
            if (_vibrationOn) {
                LightVibration();
            }
            DrawToggle(_vibrationOn, *hud.vibrationButton, *hud.vibrationButtonToggle,
                       *hud.vibrationToggleText);
        } else {
            Hide(hud.vibrationButton->GetObject());
            Show(*hud.vibrationNotSupportedText);
        }
        Show(hud.soundButton->GetObject());
        DrawToggle(_soundOn, *hud.soundButton, *hud.soundButtonToggle, *hud.soundToggleText);
        // Music is looked at only within the sound branch: without gameHasSound the vibration-only
        // widgets are drawn, whatever gameHasMusic says.
        if (gameHasMusic) {
            Show(hud.musicButton->GetObject());
            Hide(*hud.musicComingSoonText);
            DrawToggle(_musicOn, *hud.musicButton, *hud.musicButtonToggle, *hud.musicToggleText);
        } else {
            Hide(hud.musicButton->GetObject());
            Show(*hud.musicComingSoonText);
        }
    } else if (_vibrationSupported) {
        Show(hud.vibrationOnlyButton->GetObject());
        Hide(*hud.vibrationOnlyNotSupportedText);
        if (_vibrationOn) {
            LightVibration();
        }
        DrawToggle(_vibrationOn, *hud.vibrationOnlyButton, *hud.vibrationOnlyButtonToggle,
                   *hud.vibrationOnlyToggleText);
    } else {
        Hide(hud.vibrationOnlyButton->GetObject());
        Show(*hud.vibrationOnlyNotSupportedText);
    }
}

// Slides a toggle to the state given by on. The caller must already have flipped the matching
// field, because the closing redraw reads the fields and not this argument; with a stale field the
// toggle would jump back.
void GameController::AnimateToggle(bool on, Platform::Button& button, Platform::Image& knob,
                                   Platform::RectTransform& label) {
    const ToggleLook& look = ToggleLook::Of(on);
    Platform::TextLabel& text = LabelOf(label);
    UiTweens::Colour(knob, look.knob, ToggleLook::SlideTime).SetEase(Ease::Linear);
    UiTweens::Colour(ImageOf(button), look.track, ToggleLook::SlideTime).SetEase(Ease::Linear);
    // Only the knob's tween carries the callback, so the redraw runs once per toggle and not once
    // for each tween.
    UiTweens::AnchorPosX(RectOf(knob), look.knobPosition.x, ToggleLook::SlideTime)
        .SetEase(Ease::Linear)
        .OnComplete(Callback::Of<&GameController::SetSettingsDisplay>(this));
    UiTweens::AnchorPosX(label, look.labelPosition.x, ToggleLook::SlideTime).SetEase(Ease::Linear);
    // The colour tween writes every lane, so it starts before the blink, which then shows over it.
    UiTweens::Colour(text, look.knob, ToggleLook::SlideTime).SetEase(Ease::Linear);
    // Two passes: the text fades out over one SlideTime and back over the next. The knob's slide
    // ends between them, so the redraw swaps the word while the text is clear.
    UiTweens::Alpha(text, 0.0f, ToggleLook::SlideTime).SetEase(Ease::Linear).Loops(2, LoopType::Yoyo);
}

void GameController::VibrationButtonTapped() {
    if (_buttonAnimating) {
        return;
    }
    // The press first: switching vibration off still gives the press's pulse.
    AnimateButton(RectOf(*hud.vibrationButton), true);
    _vibrationOn = !_vibrationOn;
    AnimateToggle(_vibrationOn, *hud.vibrationButton, *hud.vibrationButtonToggle, *hud.vibrationToggleText);
}

// Flips the same _vibrationOn as the other panel's toggle, but moves this panel's widgets. The
// press comes before the flip here too, for the same reason.
void GameController::VibrationOnlyButtonTapped() {
    if (_buttonAnimating) {
        return;
    }
    AnimateButton(RectOf(*hud.vibrationOnlyButton), true);
    _vibrationOn = !_vibrationOn;
    AnimateToggle(_vibrationOn, *hud.vibrationOnlyButton, *hud.vibrationOnlyButtonToggle,
                  *hud.vibrationOnlyToggleText);
}

void GameController::SoundButtonTapped() {
    if (_buttonAnimating) {
        return;
    }
    // Flipped ahead of the press, unlike vibration, so the press already runs under the new sound
    // setting.
    _soundOn = !_soundOn;
    AnimateButton(RectOf(*hud.soundButton), true);
    AnimateToggle(_soundOn, *hud.soundButton, *hud.soundButtonToggle, *hud.soundToggleText);
}

void GameController::MusicButtonTapped() {
    if (_buttonAnimating) {
        return;
    }
    // SetMusic is passed no state, so the flag changes before the call. Without an audio
    // controller the flag and the toggle still change.
    _musicOn = !_musicOn;
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->SetMusic();
    }
    AnimateButton(RectOf(*hud.musicButton), true);
    AnimateToggle(_musicOn, *hud.musicButton, *hud.musicButtonToggle, *hud.musicToggleText);
}

void GameController::SettingsButtonTapped() {
    if (_theBall != nullptr) {
        // The ball stops at the tap and not when the panel opens, so it does not play on through
        // the PressWait of 0.2 seconds.
        _theBall->PauseBall();
    }
    AnimateButton(*hud.settingsButton, true);
    Invoke<&GameController::OpenSettingsPanel>(PressWait);
}

// Makes the same choice by gameHasSound as SetSettingsDisplay, so the panel opened is the one
// whose toggles get drawn.
void GameController::OpenSettingsPanel() {
    OpenPanel(gameHasSound ? *hud.settingsVibrationSoundPanel : *hud.settingsVibrationOnlyPanel);
}

void GameController::CloseSettingsPanelTapped() {
    AnimateButton(*hud.closeSettingsPanelButton, true);
    Invoke<&GameController::CloseSettingsPanel>(PressWait);
}

void GameController::CloseSettingsVibrationOnlyPanelTapped() {
    AnimateButton(*hud.closeSettingsVibrationOnlyPanelButton, true);
    Invoke<&GameController::CloseSettingsVibrationOnlyPanel>(PressWait);
}

// The ball's release and the hiding are handed to ClosePanel as a callback instead of being done
// here.
void GameController::CloseSettingsPanel() {
    ClosePanel(*hud.settingsVibrationSoundPanel, Callback::Of<&GameController::DisableSettingsPanel>(this));
}

void GameController::CloseSettingsVibrationOnlyPanel() {
    ClosePanel(*hud.settingsVibrationOnlyPanel,
               Callback::Of<&GameController::DisableSettingsVibrationOnlyPanel>(this));
}

// Ends the pause begun in SettingsButtonTapped. Another way of closing this panel has to come
// through here as well, or the ball stays paused.
void GameController::DisableSettingsPanel() {
    if (_theBall != nullptr) {
        _theBall->UnPauseBall();
    }
    _canvasOn = false;
    Hide(hud.settingsVibrationSoundPanel->GetObject());
}

void GameController::DisableSettingsVibrationOnlyPanel() {
    if (_theBall != nullptr) {
        _theBall->UnPauseBall();
    }
    _canvasOn = false;
    Hide(hud.settingsVibrationOnlyPanel->GetObject());
}

// Blocks the tap as well as dimming the button, as the colour alone would not stop a press.
// CanPause must follow to undo both.
void GameController::CannotPause() {
    On<Platform::Button>(hud.settingsButton->GetObject()).pressable = false;
    On<Platform::Image>(hud.settingsButton->GetObject()).SetColour(SettingsButtonDimmed);
}

void GameController::CanPause() {
    On<Platform::Button>(hud.settingsButton->GetObject()).pressable = true;
    On<Platform::Image>(hud.settingsButton->GetObject()).SetColour(SettingsButtonColour);
}

} // namespace Project::Scripts
