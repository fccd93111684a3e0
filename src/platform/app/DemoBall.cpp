/*
 * Each fixed step tests the body's height and vertical speed and, at the floor, overwrites its
 * velocities.
 */
#include "platform/app/DemoBall.h"

#include "platform/core/Object.h"
#include "platform/physics/RigidBody.h"

namespace Platform {

void DemoBall::OnCreate() {
    _body = GetObject().GetComponent<RigidBody>();
}

void DemoBall::OnFixedStep() {
    if (!_body) {
        return;
    }
    Vec3 velocity = _body->GetVelocity();
    // The speed limit stops a second kick while the ball is still low but already rising.
    bool onFloor = GetObject().GetPosition().y <= radius + 0.05f && velocity.y <= 0.5f;
    if (onFloor) {
        _side = -_side;
        _body->SetVelocity({swaySpeed * _side, hopSpeed, 0.0f});
        _body->SetAngularVelocity({0.0f, 0.0f, 0.0f});
    }
}

} // namespace Platform
