#pragma once
// One burst of a gamepad's rumble motors.

#include <cstdint>

namespace Platform {

struct RumbleRequest {
    float strength = 0.0f;   // 0..1 of the motors' full force, both motors alike
    uint32_t durationMs = 0; // the pad stops by itself after this long
    friend bool operator==(const RumbleRequest&, const RumbleRequest&) = default;
};

} // namespace Platform
