#pragma once
// Keeps its object inside a collider: after every late update, an object that has left the
// collider is put on the collider's nearest point. A dynamic body so moved keeps its velocity.
// Without a collider it does nothing.

#include "platform/core/Component.h"

namespace Platform {

class Collider;
class PhysicsWorld;

class TouchConstraint final : public Component {
public:
    explicit TouchConstraint(Collider* collider = nullptr) : _collider(collider) {}
    ~TouchConstraint() override;

    Collider* GetCollider() const { return _collider; }
    void SetCollider(Collider* collider);

    void OnCreate() override;

private:
    friend class PhysicsWorld;

    void Apply();

    PhysicsWorld* _world = nullptr;
    Collider* _collider;
    bool _colliderGone = false; // its collider was destroyed while it pointed at it
};

} // namespace Platform
