#pragma once
// A physical coin that waits, kinematic, until it is told to leap up and drift toward -z.

#include "platform/core/Component.h"

namespace Platform {
class RigidBody;
} // namespace Platform

namespace Project::Scripts {

class BonusCoin final : public Platform::Component {
public:
    static constexpr int MinUpForce = 1850; // the upward force is drawn from [1850, 2199]
    static constexpr int MaxUpForce = 2199;
    static constexpr int MinBackForce = -999; // the force along z is drawn from [-999, 0]
    static constexpr int MaxBackForce = 0;

    Platform::RigidBody* myBody = nullptr; // cached at creation; kinematic until the jump

    void OnCreate() override;

    // Schedules the jump after `jumpDelay` seconds.
    void Spawned(float jumpDelay);
    // Hands the coin to physics and gives it one step of continuous force (0, up, back).
    void PhysicsJump();
};

} // namespace Project::Scripts
