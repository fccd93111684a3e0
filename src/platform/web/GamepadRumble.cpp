// In the browser the haptics' pulses go to a connected pad's motors as on the desktop, and
// otherwise to the phone's vibration motor through the Vibration API, where the browser has it
// (Android's do; desktop browsers and iOS answer that there is none).

#include "platform/app/GamepadRumble.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <emscripten.h>

namespace Platform {

namespace {

EM_JS(int, BrowserCanVibrate, (), { return typeof navigator.vibrate == "function" ? 1 : 0; });
// Before the first touch the browser refuses, with a complaint on the console: wait for it.
EM_JS(void, BrowserVibrate, (int milliseconds), {
    if (!navigator.userActivation || navigator.userActivation.hasBeenActive) {
        navigator.vibrate(milliseconds);
    }
});

bool PadRumbles(_SDL_GameController* controller) {
    return controller != nullptr && SDL_GameControllerHasRumble(controller) == SDL_TRUE;
}

} // namespace

bool GamepadRumble::IsConnected() const {
    return PadRumbles(_controller) || BrowserCanVibrate() != 0;
}

void GamepadRumble::Rumble(const RumbleRequest& request) {
    if (PadRumbles(_controller)) {
        auto strength = static_cast<Uint16>(std::clamp(request.strength, 0.0f, 1.0f) * 65535.0f);
        SDL_GameControllerRumble(_controller, strength, strength, request.durationMs);
        return;
    }
    // A phone's motor has one strength: a weak pulse is a shorter one.
    if (BrowserCanVibrate() != 0 && request.strength > 0.0f) {
        auto milliseconds =
            static_cast<int>(std::lround(request.durationMs * std::clamp(request.strength, 0.25f, 1.0f)));
        BrowserVibrate(std::max(1, milliseconds));
    }
}

} // namespace Platform
