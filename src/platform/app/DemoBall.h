#pragma once
// The demo's bouncing ball, on physics: each time it comes down onto the floor it is sent up again
// at the same speed, swaying from side to side, so it hops for as long as the demo runs.

#include "platform/core/Component.h"

namespace Platform {

class RigidBody;

class DemoBall final : public Component {
public:
    float radius = 0.35f;   // metres, the floor contact height
    float hopSpeed = 6.5f;  // metres per second upward at each kick
    float swaySpeed = 1.2f; // metres per second across, changing side at each kick

    void OnCreate() override;
    void OnFixedStep() override;

private:
    RigidBody* _body = nullptr;
    float _side = 1.0f;
};

} // namespace Platform
