/*
 * Turns named input actions into taps on HUD buttons. BindActions ties the keys to three handlers,
 * which look up the current button through the controller's HUD references and hand it to the UI
 * system's TapButton, so no handler changes the game by itself. A missing controller or button
 * makes the key do nothing.
 */
#include "interface/HudShortcuts.h"

#include "flow/GameController.h"
#include "interface/MoreSettingsPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/services/InputActions.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace Project::Scripts {

using Platform::Callback;
using Platform::InputControl;

void HudShortcuts::BindActions() {
    auto& actions = GetEngine().System<Platform::InputActions>();
    // Serve and Continue share their keys: the serve prompt and the level-over screen are never up
    // together, and each taps only its own button.
    const auto confirm = {InputControl::Space, InputControl::Enter, InputControl::KeypadEnter,
                          InputControl::PadA};
    actions.Bind(ServeAction, confirm, Callback::Of<&HudShortcuts::Serve>(this));
    actions.Bind(ContinueAction, confirm, Callback::Of<&HudShortcuts::Continue>(this));
    actions.Bind(SettingsAction, {InputControl::Escape, InputControl::PadStart},
                 Callback::Of<&HudShortcuts::ToggleSettings>(this));
}

void HudShortcuts::TapAsAFinger(const Platform::Object& buttonObject) {
    GetEngine().System<Platform::UiSystem>().TapButton(buttonObject);
}

void HudShortcuts::Serve() {
    if (controller != nullptr && controller->hud.firstInteractionButton != nullptr) {
        TapAsAFinger(*controller->hud.firstInteractionButton);
    }
}

void HudShortcuts::Continue() {
    if (controller != nullptr && controller->hud.levelOverNormalButton != nullptr) {
        TapAsAFinger(controller->hud.levelOverNormalButton->GetObject());
    }
}

void HudShortcuts::ToggleSettings() {
    if (controller == nullptr || controller->hud.settingsButton == nullptr) {
        return;
    }
    struct Panel {
        Platform::Image* panel;
        Platform::RectTransform* close;
    };
    // Listed in the order they are tried, the second page first. A null morePanel gives an entry
    // of nulls, which the loop skips.
    const Panel panels[] = {
        {morePanel != nullptr ? morePanel->panel : nullptr,
         morePanel != nullptr ? morePanel->backButton : nullptr},
        {controller->hud.settingsVibrationSoundPanel, controller->hud.closeSettingsPanelButton},
        {controller->hud.settingsVibrationOnlyPanel, controller->hud.closeSettingsVibrationOnlyPanelButton}};
    for (const Panel& open : panels) {
        if (open.panel != nullptr && open.close != nullptr && open.panel->GetObject().IsActiveInHierarchy()) {
            TapAsAFinger(open.close->GetObject());
            // One press taps one close button at most. From the second page Escape goes back to
            // the first, and another press is needed to close that one too.
            return;
        }
    }
    // Reached only when none of the panels could be closed, so here the key opens the settings.
    TapAsAFinger(controller->hud.settingsButton->GetObject());
}

} // namespace Project::Scripts
