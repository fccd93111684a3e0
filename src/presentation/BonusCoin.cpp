/*
 * Launches a coin after a delay: Spawned schedules PhysicsJump, which throws the body cached in
 * OnCreate with a random force.
 */
#include "presentation/BonusCoin.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/RigidBody.h"

namespace Project::Scripts {

void BonusCoin::OnCreate() {
    myBody = GetObject().GetComponent<Platform::RigidBody>();
}

void BonusCoin::Spawned(float jumpDelay) {
    Invoke<&BonusCoin::PhysicsJump>(jumpDelay);
}

void BonusCoin::PhysicsJump() {
    if (myBody == nullptr) {
        return;
    }
    // A kinematic body ignores forces, so the switch has to come before AddForce.
    myBody->SetKinematic(false);
    // Up first, then back: the draws keep this order.
    Platform::Random& random = GetEngine().random;
    const int up = random.Range(MinUpForce, MaxUpForce);
    const int back = random.Range(MinBackForce, MaxBackForce);
    myBody->AddForce({0.0f, static_cast<float>(up), static_cast<float>(back)});
}

} // namespace Project::Scripts
