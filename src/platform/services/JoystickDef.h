#pragma once
// How an on-screen joystick responds to its inputs.

namespace Platform {

struct JoystickDef {
    float radius = 150.0f;     // canvas units from the centre to full deflection (the canvas is 1080 wide)
    float padDeadZone = 0.15f; // of a gamepad stick's travel, ignored as drift; the rest is stretched to 0..1
};

} // namespace Platform
