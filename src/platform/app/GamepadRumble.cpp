/*
 * Turns a request into one SDL call that drives both motors equally, and does nothing without a
 * pad that can rumble.
 */
#include "platform/app/GamepadRumble.h"

#include <SDL.h>
#include <algorithm>

namespace Platform {

bool GamepadRumble::IsConnected() const {
    return _controller != nullptr && SDL_GameControllerHasRumble(_controller) == SDL_TRUE;
}

void GamepadRumble::Rumble(const RumbleRequest& request) {
    if (!IsConnected()) {
        return;
    }
    // Maps 0 to 1 onto SDL's 16-bit range: 0.5 gives 32767.
    auto strength = static_cast<Uint16>(std::clamp(request.strength, 0.0f, 1.0f) * 65535.0f);
    SDL_GameControllerRumble(_controller, strength, strength, request.durationMs);
}

} // namespace Platform
