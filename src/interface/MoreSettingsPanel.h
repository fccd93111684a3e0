#pragma once
// The settings panel's second page, "MORE": the music and effects volumes, reduced motion, colour
// cues, the haptics' strength and the text size. The "MORE" button of either settings panel opens it
// in that panel's place; its back button brings that panel back. Every button presses like the
// panels' own (the game controller's press animation) and a press during another is ignored.
//
// Keys and pad: while the page is up, up and down move the focus frame over its rows, left and right
// step the focused row (a volume by 10 %, a choice to its neighbour, a toggle flips), and confirm
// taps the focused row's button; each is the tap a finger on that button would make. Esc (the
// "Settings" shortcut) taps the back button; Tab or the pad's Y taps a first page's "MORE".

#include "platform/core/Component.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace Platform {
class Button;
class Image;
class Object;
class RectTransform;
class TextLabel;
} // namespace Platform

namespace Project::Scripts {

class GameController;
class MoreSettings;

class MoreSettingsPanel final : public Platform::Component {
public:
    static constexpr std::string_view UpAction = "MoreUp";
    static constexpr std::string_view DownAction = "MoreDown";
    static constexpr std::string_view LeftAction = "MoreLeft";
    static constexpr std::string_view RightAction = "MoreRight";
    static constexpr std::string_view ConfirmAction = "MoreConfirm";
    static constexpr std::string_view OpenAction = "More"; // Tab, pad Y: a first page's "MORE"

    enum Row : size_t {
        MusicRow,
        EffectsRow,
        ReducedMotionRow,
        ColourCuesRow,
        HapticsRow,
        TextSizeRow,
        BackRow
    };
    static constexpr size_t RowCount = 7;

    struct Slider {
        Platform::Button* down = nullptr;
        Platform::Button* up = nullptr;
        Platform::RectTransform* fill = nullptr; // anchored across the track by the volume
        Platform::TextLabel* value = nullptr;
    };
    struct Toggle {
        Platform::Button* button = nullptr;
        Platform::Image* knob = nullptr;
        Platform::TextLabel* label = nullptr;
    };
    struct Choice {
        Platform::Button* button = nullptr;
        Platform::Object* mark = nullptr; // the bar under the chosen one: a cue beyond its colour
    };

    // Authored with the scene.
    GameController* controller = nullptr;
    Platform::Image* panel = nullptr; // this page's dimmer; its first child holds the card
    Platform::Image* settingsPanel = nullptr;
    Platform::Image* vibrationOnlyPanel = nullptr;
    Platform::RectTransform* settingsMoreButton = nullptr;
    Platform::RectTransform* vibrationOnlyMoreButton = nullptr;
    Platform::RectTransform* backButton = nullptr;
    Platform::RectTransform* focusFrame = nullptr;
    std::array<float, RowCount> rowY{}; // where the focus frame sits on each row
    Slider musicVolume;
    Slider effectsVolume;
    Toggle reducedMotion;
    Toggle colourCues;
    std::array<Choice, 3> hapticsStrength; // off, light, full
    std::array<Choice, 2> textSize;        // 100 %, 125 %

    // Binds every button of the page, the "MORE" buttons and the keys' actions.
    void Wire();

    bool IsOpen() const;
    size_t FocusedRow() const { return _focus; }

    // Tap handlers.
    void SettingsMoreTapped();
    void VibrationOnlyMoreTapped();
    void BackTapped();
    void MusicDownTapped();
    void MusicUpTapped();
    void EffectsDownTapped();
    void EffectsUpTapped();
    void ReducedMotionTapped();
    void ColourCuesTapped();
    void HapticsOffTapped();
    void HapticsLightTapped();
    void HapticsFullTapped();
    void TextNormalTapped();
    void TextLargeTapped();

    // The keys' actions.
    void FocusUp();
    void FocusDown();
    void StepLeft();
    void StepRight();
    void Confirm();
    void OpenByKey();

    // Draws every row from the controller's settings.
    void Redraw();

private:
    void OpenFrom(Platform::RectTransform& moreButton, Platform::Image& firstPage);
    void OpenPage();
    void ClosePage();
    void ReturnToFirstPage();
    // The press animation on `button`; false while another press runs, when the tap must do nothing.
    bool Press(Platform::RectTransform& button);
    bool Press(Platform::Button& button);
    void Change(MoreSettings& settings);
    void StepVolume(bool music, int steps, Platform::Button& button);
    // Turns the setting over and slides the toggle's knob to match.
    void Flip(const Toggle& toggle, bool MoreSettings::*setting);
    void ChooseHaptics(int strength);
    void ChooseTextSize(int size);
    void TapAsAFinger(const Platform::Object& buttonObject);
    void Step(int direction);
    void MoveFocus(int direction);

    Platform::Image* _firstPage = nullptr; // the panel the page stands in for while it is up
    size_t _focus = MusicRow;
};

} // namespace Project::Scripts
