#pragma once
// The keys and pad buttons that stand in for a finger on the HUD, as the engine's named input
// actions: "Serve" taps the serve prompt, "Settings" the settings button, or the close button of the
// settings panel that is open, and "Continue" the level-over screen's plain button ("No thanks"). Each goes
// through the tap a finger on that button would make, so a touch catcher drawn over it takes it, a hidden or
// unpressable button ignores it, and the press animation, the sound and the delays are the button's own.

#include "platform/core/Component.h"

#include <string_view>

namespace Platform {
class Object;
}

namespace Project::Scripts {

class GameController;
class MoreSettingsPanel;

class HudShortcuts final : public Platform::Component {
public:
    static constexpr std::string_view ServeAction = "Serve";       // Space, Enter, keypad Enter, pad A
    static constexpr std::string_view SettingsAction = "Settings"; // Esc, pad Start
    static constexpr std::string_view ContinueAction = "Continue"; // the keys of Serve

    GameController* controller = nullptr;   // its HUD references name the buttons
    MoreSettingsPanel* morePanel = nullptr; // the settings' second page, whose back button Esc taps

    // Binds the actions to this component and to their keys and pad buttons.
    void BindActions();

    void Serve();
    void ToggleSettings();
    void Continue();

private:
    void TapAsAFinger(const Platform::Object& buttonObject);
};

} // namespace Project::Scripts
