/*
 * Runs the second settings page, by finger and by keys or pad. Wire binds the buttons and the
 * named actions; a key that would change a setting taps the button a finger would, so both ways
 * meet in the same handlers. A handler asks Press for leave, edits a copy of the controller's
 * MoreSettings, hands it back and has the page redrawn from the controller, which holds the
 * values. Opening and closing run as a chain of delayed calls and tweens that share _firstPage,
 * the page to hide and bring back.
 */
#include "interface/MoreSettingsPanel.h"

#include "flow/GameController.h"
#include "flow/MoreSettings.h"
#include "interface/ToggleLook.h"
#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/TweenEngine.h"
#include "platform/services/InputActions.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTweens.h"

#include <algorithm>
#include <string>

namespace Project::Scripts {

using Platform::Callback;
using Platform::Ease;
using Platform::InputControl;
using Platform::Rgba8;
using Platform::UiTweens;
using Platform::Vec3;
using Platform::Vec4;

namespace {

constexpr float PressDelay = 0.2f; // a button's action follows its press, as everywhere
constexpr float CloseTime = 0.2f;

const Vec4 ChosenColour = Rgba8(55, 200, 120);
const Vec4 OpenColour = Rgba8(226, 230, 240);
const Vec4 ChosenText = Rgba8(255, 255, 255);
const Vec4 OpenText = Rgba8(40, 48, 92);

Platform::RectTransform& RectOf(Platform::Component& component) {
    auto* rect = component.GetObject().GetComponent<Platform::RectTransform>();
    PLATFORM_ASSERT(rect != nullptr, "a widget of the page has no rectangle");
    return *rect;
}

Platform::Image& ImageOf(Platform::Button& button) {
    auto* image = button.GetObject().GetComponent<Platform::Image>();
    PLATFORM_ASSERT(image != nullptr, "a button of the page has no image");
    return *image;
}

template <void (MoreSettingsPanel::*Handler)()>
void Bind(Platform::Button* button, MoreSettingsPanel& page) {
    if (button != nullptr) {
        button->onTap = Callback::Of<Handler>(&page);
    }
}

// The rectangle only leads to the Button on the same object; without one, the overload above
// leaves the handler unbound.
template <void (MoreSettingsPanel::*Handler)()>
void Bind(Platform::RectTransform* rect, MoreSettingsPanel& page) {
    if (rect != nullptr) {
        Bind<Handler>(rect->GetObject().GetComponent<Platform::Button>(), page);
    }
}

void DrawSlider(const MoreSettingsPanel::Slider& slider, int32_t volume) {
    // Volume 30 gives 0.3, so the fill's right edge is anchored three tenths along its parent and
    // follows the parent's width.
    const float share = static_cast<float>(volume) / MoreSettings::MaxVolume;
    slider.fill->SetAnchors({0.0f, 0.0f}, {share, 1.0f});
    slider.fill->GetObject().SetActive(volume > 0);
    slider.value->text = std::to_string(volume) + " %";
}

// Sets the final look at once, with no slide; Flip animates towards the same ToggleLook and ends
// in this.
void DrawToggle(const MoreSettingsPanel::Toggle& toggle, bool on) {
    const ToggleLook& look = ToggleLook::Of(on);
    ImageOf(*toggle.button).SetColour(look.track);
    toggle.knob->SetColour(look.knob);
    RectOf(*toggle.knob).SetAnchoredX(look.knobPosition.x);
    toggle.label->text = look.text;
    toggle.label->SetColour(look.knob);
    RectOf(*toggle.label).SetAnchoredX(look.labelPosition.x);
}

// Exactly one choice is drawn as chosen as long as chosen is below N. The caption may be missing,
// but each choice needs its button, image and mark.
template <size_t N>
void DrawChoice(const std::array<MoreSettingsPanel::Choice, N>& choices, size_t chosen) {
    for (size_t i = 0; i < N; ++i) {
        const bool on = i == chosen;
        ImageOf(*choices[i].button).SetColour(on ? ChosenColour : OpenColour);
        if (Platform::TextLabel* caption = Platform::FindTextLabel(choices[i].button->GetObject())) {
            caption->SetColour(on ? ChosenText : OpenText);
        }
        choices[i].mark->SetActive(on);
    }
}

} // namespace

// Must run after the widget pointers are filled in, since a null button is left unbound without a
// message. The handlers are tied to positions: hapticsStrength[0], [1] and [2] are off, light and
// full, and textSize[0] and [1] are 100 and 125.
void MoreSettingsPanel::Wire() {
    Bind<&MoreSettingsPanel::SettingsMoreTapped>(settingsMoreButton, *this);
    Bind<&MoreSettingsPanel::VibrationOnlyMoreTapped>(vibrationOnlyMoreButton, *this);
    Bind<&MoreSettingsPanel::BackTapped>(backButton, *this);
    Bind<&MoreSettingsPanel::MusicDownTapped>(musicVolume.down, *this);
    Bind<&MoreSettingsPanel::MusicUpTapped>(musicVolume.up, *this);
    Bind<&MoreSettingsPanel::EffectsDownTapped>(effectsVolume.down, *this);
    Bind<&MoreSettingsPanel::EffectsUpTapped>(effectsVolume.up, *this);
    Bind<&MoreSettingsPanel::ReducedMotionTapped>(reducedMotion.button, *this);
    Bind<&MoreSettingsPanel::ColourCuesTapped>(colourCues.button, *this);
    Bind<&MoreSettingsPanel::HapticsOffTapped>(hapticsStrength[0].button, *this);
    Bind<&MoreSettingsPanel::HapticsLightTapped>(hapticsStrength[1].button, *this);
    Bind<&MoreSettingsPanel::HapticsFullTapped>(hapticsStrength[2].button, *this);
    Bind<&MoreSettingsPanel::TextNormalTapped>(textSize[0].button, *this);
    Bind<&MoreSettingsPanel::TextLargeTapped>(textSize[1].button, *this);

    auto& actions = GetEngine().System<Platform::InputActions>();
    actions.Bind(UpAction, {InputControl::Up}, Callback::Of<&MoreSettingsPanel::FocusUp>(this));
    actions.Bind(DownAction, {InputControl::Down}, Callback::Of<&MoreSettingsPanel::FocusDown>(this));
    actions.Bind(LeftAction, {InputControl::Left}, Callback::Of<&MoreSettingsPanel::StepLeft>(this));
    actions.Bind(RightAction, {InputControl::Right}, Callback::Of<&MoreSettingsPanel::StepRight>(this));
    // HudShortcuts binds the same keys to Serve and Continue, so Confirm has to return at once
    // while this page is closed.
    actions.Bind(ConfirmAction,
                 {InputControl::Space, InputControl::Enter, InputControl::KeypadEnter, InputControl::PadA},
                 Callback::Of<&MoreSettingsPanel::Confirm>(this));
    actions.Bind(OpenAction, {InputControl::Tab, InputControl::PadY},
                 Callback::Of<&MoreSettingsPanel::OpenByKey>(this));
}

bool MoreSettingsPanel::IsOpen() const {
    return panel != nullptr && panel->GetObject().IsActiveInHierarchy();
}

// ---- Opening and closing ----

void MoreSettingsPanel::SettingsMoreTapped() {
    OpenFrom(*settingsMoreButton, *settingsPanel);
}

void MoreSettingsPanel::VibrationOnlyMoreTapped() {
    OpenFrom(*vibrationOnlyMoreButton, *vibrationOnlyPanel);
}

void MoreSettingsPanel::OpenFrom(Platform::RectTransform& moreButton, Platform::Image& firstPage) {
    // Press refuses while a button is animating, and then _firstPage must stay as it was. The page
    // is kept in a member because OpenPage runs later with no arguments and ReturnToFirstPage
    // needs it after that.
    if (!Press(moreButton)) {
        return;
    }
    _firstPage = &firstPage;
    Invoke<&MoreSettingsPanel::OpenPage>(PressDelay);
}

void MoreSettingsPanel::OpenPage() {
    if (_firstPage == nullptr) {
        return;
    }
    // The page takes the first page's place over the same dimmer; the ball stays paused and the
    // joystick off, as the first page left them.
    _firstPage->GetObject().SetActive(false);
    panel->SetColour(Rgba8(0, 0, 0, 115));
    panel->GetObject().SetActive(true);
    // Set before Redraw, which puts the focus frame at rowY[_focus]; each opening starts again at
    // the music row.
    _focus = MusicRow;
    Redraw();
    // Only the first child is scaled, so the panel's own image keeps its full size as the dimmer
    // while the content grows.
    Platform::Object& content = *panel->GetObject().GetChild(0);
    content.SetLocalScale(Vec3(0.0f));
    auto& tweens = GetEngine().Tweens();
    tweens.Scale(content, 1.0f, CloseTime).SetEase(Ease::Linear);
    // Delayed by the length of the growth, so that the two tweens don't drive the same scale at
    // once.
    tweens.Scale(content, 1.1f, 0.05f)
        .SetEase(Ease::Linear)
        .Loops(3, Platform::LoopType::Yoyo)
        .Delay(CloseTime);
}

void MoreSettingsPanel::BackTapped() {
    if (!Press(*backButton)) {
        return;
    }
    Invoke<&MoreSettingsPanel::ClosePage>(PressDelay);
}

void MoreSettingsPanel::ClosePage() {
    // The panel stays active until the shrinking is done, so IsOpen still holds during it.
    GetEngine()
        .Tweens()
        .Scale(*panel->GetObject().GetChild(0), 0.0f, CloseTime)
        .SetEase(Ease::Linear)
        .OnComplete(Callback::Of<&MoreSettingsPanel::ReturnToFirstPage>(this));
}

void MoreSettingsPanel::ReturnToFirstPage() {
    panel->GetObject().SetActive(false);
    if (_firstPage != nullptr) {
        _firstPage->GetObject().SetActive(true);
    }
}

// ---- The rows ----

bool MoreSettingsPanel::Press(Platform::RectTransform& button) {
    // Callers must stop on false. The refusal covers a null controller too, which is why they can
    // use controller unchecked after a successful Press, and it drops a second tap made while a
    // button still animates.
    if (controller == nullptr || controller->GetState().buttonAnimating) {
        return false;
    }
    controller->AnimateButton(button, true);
    return true;
}

bool MoreSettingsPanel::Press(Platform::Button& button) {
    return Press(RectOf(button));
}

void MoreSettingsPanel::Change(MoreSettings& settings) {
    // The controller must have the new values before Redraw, which reads them back from it rather
    // than from settings.
    controller->SetMoreSettings(settings);
    Redraw();
}

void MoreSettingsPanel::StepVolume(bool music, int steps, Platform::Button& button) {
    if (!Press(button)) {
        return;
    }
    MoreSettings settings = controller->GetMoreSettings();
    int32_t& volume = music ? settings.musicVolume : settings.effectsVolume;
    // With a step of 10, 100 goes up to 110 and is held at 100, while a stored 95 goes up to 100
    // and from there down to 90. A press at the end of the range still animates and sets the same
    // value again.
    volume = std::clamp(volume + steps * MoreSettings::VolumeStep, 0, MoreSettings::MaxVolume);
    Change(settings);
}

void MoreSettingsPanel::MusicDownTapped() {
    StepVolume(true, -1, *musicVolume.down);
}

void MoreSettingsPanel::MusicUpTapped() {
    StepVolume(true, 1, *musicVolume.up);
}

void MoreSettingsPanel::EffectsDownTapped() {
    StepVolume(false, -1, *effectsVolume.down);
}

void MoreSettingsPanel::EffectsUpTapped() {
    StepVolume(false, 1, *effectsVolume.up);
}

void MoreSettingsPanel::ReducedMotionTapped() {
    Flip(reducedMotion, &MoreSettings::reducedMotion);
}

void MoreSettingsPanel::ColourCuesTapped() {
    Flip(colourCues, &MoreSettings::colourCues);
}

// The member pointer picks which bool to turn, so both toggles share one path.
void MoreSettingsPanel::Flip(const Toggle& toggle, bool MoreSettings::*setting) {
    if (!Press(*toggle.button)) {
        return;
    }
    MoreSettings settings = controller->GetMoreSettings();
    settings.*setting = !(settings.*setting);
    // Not through Change: its immediate Redraw would put the knob at its new place before the
    // slide began.
    controller->SetMoreSettings(settings);
    const ToggleLook& look = ToggleLook::Of(settings.*setting);
    // The knob slides over, then the redraw writes the new label.
    UiTweens::Colour(*toggle.knob, look.knob, ToggleLook::SlideTime).SetEase(Ease::Linear);
    UiTweens::Colour(ImageOf(*toggle.button), look.track, ToggleLook::SlideTime).SetEase(Ease::Linear);
    UiTweens::AnchorPosX(RectOf(*toggle.knob), look.knobPosition.x, ToggleLook::SlideTime)
        .SetEase(Ease::Linear)
        .OnComplete(Callback::Of<&MoreSettingsPanel::Redraw>(this));
}

// strength is both the index of the button and the enum number, unchecked, so callers must pass 0
// to 2.
void MoreSettingsPanel::ChooseHaptics(int strength) {
    if (!Press(*hapticsStrength[static_cast<size_t>(strength)].button)) {
        return;
    }
    MoreSettings settings = controller->GetMoreSettings();
    settings.hapticsStrength = static_cast<HapticsStrength>(strength);
    Change(settings);
}

void MoreSettingsPanel::HapticsOffTapped() {
    ChooseHaptics(0);
}

void MoreSettingsPanel::HapticsLightTapped() {
    ChooseHaptics(1);
}

void MoreSettingsPanel::HapticsFullTapped() {
    ChooseHaptics(2);
}

void MoreSettingsPanel::ChooseTextSize(int size) {
    // size is a percentage, not a position: 125 gives index 1 and 100 gives index 0, the order
    // Redraw and Step also use.
    const size_t index = size == MoreSettings::LargeTextSize ? 1 : 0;
    if (!Press(*textSize[index].button)) {
        return;
    }
    MoreSettings settings = controller->GetMoreSettings();
    settings.textSize = size;
    Change(settings);
}

void MoreSettingsPanel::TextNormalTapped() {
    ChooseTextSize(MoreSettings::NormalTextSize);
}

void MoreSettingsPanel::TextLargeTapped() {
    ChooseTextSize(MoreSettings::LargeTextSize);
}

void MoreSettingsPanel::Redraw() {
    if (controller == nullptr) {
        return;
    }
    const MoreSettings& settings = controller->GetMoreSettings();
    DrawSlider(musicVolume, settings.musicVolume);
    DrawSlider(effectsVolume, settings.effectsVolume);
    DrawToggle(reducedMotion, settings.reducedMotion);
    DrawToggle(colourCues, settings.colourCues);
    DrawChoice(hapticsStrength, static_cast<size_t>(settings.hapticsStrength));
    DrawChoice(textSize, settings.textSize == MoreSettings::LargeTextSize ? 1 : 0);
    if (focusFrame != nullptr) {
        focusFrame->SetAnchoredY(rowY[_focus]);
    }
}

// ---- Keys and pad ----

void MoreSettingsPanel::TapAsAFinger(const Platform::Object& buttonObject) {
    GetEngine().System<Platform::UiSystem>().TapButton(buttonObject);
}

void MoreSettingsPanel::MoveFocus(int direction) {
    if (!IsOpen()) {
        return;
    }
    const auto last = static_cast<int>(RowCount) - 1;
    // Worked out in int, since _focus is unsigned and 0 - 1 would wrap to a huge row. The focus
    // stops at the first and last rows instead of going round.
    _focus = static_cast<size_t>(std::clamp(static_cast<int>(_focus) + direction, 0, last));
    if (focusFrame != nullptr) {
        focusFrame->SetAnchoredY(rowY[_focus]);
    }
}

void MoreSettingsPanel::FocusUp() {
    MoveFocus(-1);
}

void MoreSettingsPanel::FocusDown() {
    MoveFocus(1);
}

void MoreSettingsPanel::Step(int direction) {
    if (!IsOpen() || controller == nullptr) {
        return;
    }
    const MoreSettings& settings = controller->GetMoreSettings();
    // Held within the row: from light (1) a step right gives 2, full, and from full it gives 3,
    // clamped back to 2. An unchanged index means the end was reached, and the cases below then
    // tap nothing.
    auto neighbour = [direction](size_t chosen, size_t count) {
        return static_cast<size_t>(
            std::clamp(static_cast<int>(chosen) + direction, 0, static_cast<int>(count) - 1));
    };
    switch (_focus) {
    case MusicRow:
        TapAsAFinger((direction < 0 ? musicVolume.down : musicVolume.up)->GetObject());
        return;
    case EffectsRow:
        TapAsAFinger((direction < 0 ? effectsVolume.down : effectsVolume.up)->GetObject());
        return;
    // With two states, left and right both mean a flip.
    case ReducedMotionRow:
        TapAsAFinger(reducedMotion.button->GetObject());
        return;
    case ColourCuesRow:
        TapAsAFinger(colourCues.button->GetObject());
        return;
    case HapticsRow: {
        const auto chosen = static_cast<size_t>(settings.hapticsStrength);
        const size_t next = neighbour(chosen, hapticsStrength.size());
        if (next != chosen) {
            TapAsAFinger(hapticsStrength[next].button->GetObject());
        }
        return;
    }
    case TextSizeRow: {
        const size_t chosen = settings.textSize == MoreSettings::LargeTextSize ? 1 : 0;
        const size_t next = neighbour(chosen, textSize.size());
        if (next != chosen) {
            TapAsAFinger(textSize[next].button->GetObject());
        }
        return;
    }
    default:
        return;
    }
}

void MoreSettingsPanel::OpenByKey() {
    // Looks for a first page that is showing and taps the button that leads on from it. Once the
    // second page is open, OpenPage has hidden the page it came from, so the key no longer finds
    // it.
    for (auto [page, more] : {std::pair{settingsPanel, settingsMoreButton},
                              std::pair{vibrationOnlyPanel, vibrationOnlyMoreButton}}) {
        if (page != nullptr && more != nullptr && page->GetObject().IsActiveInHierarchy()) {
            TapAsAFinger(more->GetObject());
            return;
        }
    }
}

void MoreSettingsPanel::StepLeft() {
    Step(-1);
}

void MoreSettingsPanel::StepRight() {
    Step(1);
}

// Unlike Step, which stops at the ends, this goes round, so one key can reach every haptics
// strength and text size: from full, (2 + 1) % 3 gives 0, off, and size 125 goes back to 100.
void MoreSettingsPanel::Confirm() {
    if (!IsOpen()) {
        return;
    }
    switch (_focus) {
    case MusicRow:
    case EffectsRow:
        return; // left and right step a volume
    case HapticsRow: {
        const auto next =
            (static_cast<size_t>(controller->GetMoreSettings().hapticsStrength) + 1) % hapticsStrength.size();
        TapAsAFinger(hapticsStrength[next].button->GetObject());
        return;
    }
    case TextSizeRow: {
        const size_t next = controller->GetMoreSettings().textSize == MoreSettings::LargeTextSize ? 0 : 1;
        TapAsAFinger(textSize[next].button->GetObject());
        return;
    }
    case BackRow:
        TapAsAFinger(backButton->GetObject());
        return;
    default:
        // The two toggles land here; Step flips them whichever direction it is given.
        Step(1);
        return;
    }
}

} // namespace Project::Scripts
