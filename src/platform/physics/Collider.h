#pragma once
// The shape of an object for contacts, ray casts and closest-point queries. With a RigidBody on the
// same object it is part of that body; otherwise it is static and follows its object when game code
// moves it. The object's scale applies to the shape; at zero scale the collider leaves the
// simulation until it has a size again.
//
// A trigger is passed through: it reports contacts (with Contact::trigger set) but pushes nothing.
// One body's colliders are all solid or all triggers; a mix makes the whole body solid.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicMaterial.h"

#include <cstdint>
#include <memory>

namespace Platform {

class PhysicsWorld;
class RigidBody;
struct ColliderShape;

class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    // Held by value: swapping in another material never leaves a dangling reference.
    const PhysicMaterial& GetMaterial() const { return _material; }
    void SetMaterial(const PhysicMaterial& material);
    // Offset of the shape from its object, in the object's local space.
    Vec3 GetCenter() const { return _center; }
    void SetCenter(Vec3 center);

    // The point of the collider nearest to a world point: the very same point when it is inside.
    // Uses the object's current pose, not the pose of the last step.
    Vec3 ClosestPoint(Vec3 worldPoint) const;

    // The body it moves with, or null while it is static.
    RigidBody* GetAttachedBody() const { return _body; }
    bool IsInWorld() const;
    // Unique among the colliders of one world, for as long as the world lives.
    uint32_t GetId() const { return _id; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Collider(Vec3 center);

    ColliderShape& Shape() const { return *_shape; }
    bool IsAttached() const { return _attached; }
    // Sizes the shape for the object's scale and lays out its parts; false when it has no volume.
    virtual bool FitShape(ColliderShape& shape, Vec3 scale) const = 0;
    // In the object's frame with its scale applied but not its rotation or position: the nearest
    // point of the shape; true when the point is inside.
    virtual bool ClosestInFrame(Vec3 point, Vec3 scale, Vec3& closest) const = 0;

    // A size changed: the simulation follows now.
    void Refit();
    // The kind of shape changes: leave the simulation around the change.
    void DetachFromWorld();
    void AttachToWorld();

private:
    friend class PhysicsWorld;
    friend class RigidBody;

    // Static life: AddStatic and RemoveStatic also keep the world's list; RefilterStatic only
    // takes the object out of Bullet and back in, for a new layer.
    void AddStatic();
    void RemoveStatic();
    void RefilterStatic();
    void PlaceStatic();
    // Each tells Bullet what changed; true when something had.
    bool SyncStatic();
    bool CheckScaleAndLayer();
    void FitToScale(Vec3 scale);
    void RefreshFlags();
    bool CheckObjectAlive() const;

    std::unique_ptr<ColliderShape> _shape;
    PhysicsWorld* _world = nullptr;
    RigidBody* _body = nullptr;
    PhysicMaterial _material;
    Vec3 _center;
    uint32_t _id = 0;
    bool _isTrigger = false;
    bool _attached = false; // enabled and known to the world, static or in a body
};

} // namespace Platform
