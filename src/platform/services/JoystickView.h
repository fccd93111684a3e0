#pragma once
// What an on-screen joystick looks like right now, in canvas units (origin at the canvas's centre,
// y up), for drawing.

#include "platform/core/Math.h"

namespace Platform {

struct JoystickView {
    bool shown = false; // while a finger drags it and it is enabled
    Vec2 centre{0.0f};  // where the drag started
    Vec2 knob{0.0f};    // the finger, held within `radius` of the centre
    float radius = 0.0f;
};

} // namespace Platform
