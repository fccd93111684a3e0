#pragma once
// The haptics' rumble seam over SDL's game-controller rumble: the input router hands it the pad it
// opened, and every haptic pulse becomes one burst of that pad's motors.

#include "platform/services/IRumble.h"

struct _SDL_GameController;

namespace Platform {

class GamepadRumble final : public IRumble {
public:
    void SetController(_SDL_GameController* controller) { _controller = controller; }

    bool IsConnected() const override;
    void Rumble(const RumbleRequest& request) override;

private:
    _SDL_GameController* _controller = nullptr;
};

} // namespace Platform
