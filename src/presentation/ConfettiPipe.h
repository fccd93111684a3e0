#pragma once
// A confetti launcher sunk into the floor beside the court: the player raises every pipe when it
// wins a match, and each one fires its firework (the pipe's child at index 1) once it is up.

#include "platform/core/Component.h"

namespace Project::Scripts {

class ConfettiPipe final : public Platform::Component {
public:
    static constexpr float RaisedHeight = 0.55f; // local y of a raised pipe
    static constexpr float RiseDuration = 0.3f;  // seconds
    static constexpr int FireworkChild = 1;      // index of the firework among the pipe's children

    // Rises after `delay` seconds and fires when up.
    void Activate(float delay);
    // Completion of the rise: shows the firework, whose particles start when it is shown.
    void ActivateFireworks();
    // Fireworks fired since the pipe was made.
    int FiredCount() const { return _fired; }
    // Hides and clears the firework and sinks the pipe back into the floor. A rise that is still
    // running is left alone: it ends raised and firing.
    void Reset();

private:
    int _fired = 0;
};

} // namespace Project::Scripts
