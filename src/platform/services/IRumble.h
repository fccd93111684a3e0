#pragma once
// The seam to a gamepad's rumble. The window code implements it over SDL's game-controller rumble;
// nothing here knows SDL.

#include "platform/services/RumbleRequest.h"

namespace Platform {

class IRumble {
public:
    virtual ~IRumble() = default;

    // A pad that can rumble is connected now.
    virtual bool IsConnected() const = 0;
    // A new request replaces one still running, as SDL's rumble does.
    virtual void Rumble(const RumbleRequest& request) = 0;
};

} // namespace Platform
