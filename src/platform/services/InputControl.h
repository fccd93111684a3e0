#pragma once
// The keys and pad buttons that can stand for a named input action (see InputActions). The
// window's input turns its own key codes into these; the game names them when it binds an action,
// so it never sees a key code of the window system.

#include <cstdint>

namespace Platform {

enum class InputControl : uint8_t {
    Space,
    Enter,
    KeypadEnter,
    Escape,
    PadA,
    PadB,
    PadX,
    PadY,
    PadStart,
    PadBack,
    Left, // the arrow keys and the pad's d-pad alike
    Right,
    Up,
    Down,
    Tab,
    Count
};

} // namespace Platform
