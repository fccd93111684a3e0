/*
 * Moves its object to the collider's closest point whenever that differs from where the object is.
 * Registering with the PhysicsWorld on creation is paired with unregistering in the destructor, so
 * the world must outlive the constraint.
 */
#include "platform/physics/TouchConstraint.h"

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace Platform {

TouchConstraint::~TouchConstraint() {
    if (_world) {
        _world->Unregister(*this);
    }
}

void TouchConstraint::OnCreate() {
    _world = &GetEngine().System<PhysicsWorld>();
    _world->Register(*this);
}

void TouchConstraint::SetCollider(Collider* collider) {
    _collider = collider;
    _colliderGone = false;
}

void TouchConstraint::Apply() {
    // Tested before `_collider` is used, and cleared first so that one loss is reported once.
    if (_colliderGone) {
        _colliderGone = false;
        PLATFORM_ASSERT(false, "a touch constraint's collider was destroyed while in use");
        return;
    }
    if (!_collider) {
        return;
    }
    if (_collider->GetObject().IsDestroyed()) {
        _collider = nullptr;
        PLATFORM_ASSERT(false, "a touch constraint's collider belongs to a destroyed object");
        return;
    }
    Object& object = GetObject();
    Vec3 position = object.GetPosition();
    Vec3 inside = _collider->ClosestPoint(position);
    // An object already in place is not written, which spares a dynamic body a teleport at the
    // next step.
    if (inside != position) {
        object.SetPosition(inside);
    }
}

} // namespace Platform
