#pragma once
// What the game wants done when the keys and buttons that have no place on the canvas are
// pressed. The window's input sets nothing here; the game does, from its headless code, and the
// window calls whatever is set (nothing when unset).

#include "platform/core/EngineSystem.h"

#include <functional>

namespace Platform {

class Engine;

class InputHooks final : public EngineSystem {
public:
    explicit InputHooks(Engine&) {}

    std::function<void()> serveTap;       // Space, Enter, a pad's A: tap the serve prompt that is shown
    std::function<void()> settingsToggle; // Esc, a pad's Start: open or close the settings panel
};

} // namespace Platform
