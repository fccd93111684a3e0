/*
 * Keeps a collider present in the physics world in one of two forms: as a static Bullet body of
 * its own, or as part of a RigidBody on the same object, which `_body` then names. Enabling
 * attaches and fits the shape, then picks the form; disabling undoes whichever form is in force.
 * Later changes of size, centre, scale or layer pass through FitToScale and RefilterStatic, which
 * touch Bullet only as far as the change needs. A shape that cannot be fitted stays attached but
 * out of the simulation until a later fit succeeds.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/bullet/ColliderShape.h"
#include "platform/physics/bullet/PhysicsLink.h"
#include "platform/physics/bullet/WorldState.h"

#include <algorithm>

namespace Platform {

Collider::Collider(Vec3 center) : _shape(std::make_unique<ColliderShape>()), _center(center) {
    _shape->watch.collider = this;
    // A primitive's one part, so that its first attach, which may come in play, does not allocate.
    _shape->parts.reserve(1);
}

Collider::~Collider() {
    // Null until OnCreate, so a collider that never got that far has nothing to undo.
    if (_world) {
        DetachFromWorld();
        _world->Forget(*this);
    }
}

void Collider::OnCreate() {
    _world = &GetEngine().System<PhysicsWorld>();
    _id = _world->NextColliderId();
    Link(_shape->object, LinkKind::StaticCollider, this);
}

void Collider::OnEnable() {
    AttachToWorld();
}

void Collider::OnDisable() {
    DetachFromWorld();
}

void Collider::AttachToWorld() {
    if (_attached || !_world) {
        return;
    }
    _attached = true;
    WorldState& state = _world->State();
    state.colliders.push_back(this);
    _shape->order = state.nextOrder++;
    Object& object = GetObject();
    // Before the reads below, which let the object's next change reach the watch.
    _shape->watch.Start(object, state.changedColliders);
    _shape->degenerate = !FitShape(*_shape, object.GetLossyScale());
    _shape->fittedScale = object.GetLossyScale();
    RigidBody* pending = nullptr;
    for (const auto& component : object.Components()) {
        auto* body = dynamic_cast<RigidBody*>(component.get());
        // A body already simulated takes the collider in by rebuilding, so no static body is made.
        if (body && body->IsInWorld()) {
            body->Rebuild();
            return;
        }
        if (body && body->IsActiveAndEnabled()) {
            pending = body;
        }
    }
    // A body about to be enabled as well gathers this collider itself.
    if (!pending) {
        AddStatic();
    }
}

void Collider::DetachFromWorld() {
    if (!_attached) {
        return;
    }
    // Cleared first: from here on AddStatic refuses to put the collider back.
    _attached = false;
    _shape->watch.Stop();
    std::erase(_world->State().colliders, this);
    if (_body) {
        RigidBody* body = _body;
        _body = nullptr;
        // A body that is going away with its object leaves the simulation itself.
        if (body->IsActiveAndEnabled()) {
            body->Rebuild();
        }
    } else {
        RemoveStatic();
    }
}

bool Collider::IsInWorld() const {
    return _attached && !_shape->degenerate && (_body != nullptr || _shape->staticInWorld);
}

void Collider::SetTrigger(bool trigger) {
    _isTrigger = trigger;
    if (_body) {
        _body->RefreshResponse();
    } else {
        RefreshFlags();
    }
}

void Collider::SetMaterial(const PhysicMaterial& material) {
    // Contacts read the material every step; nothing else holds it.
    _material = material;
}

void Collider::SetCenter(Vec3 center) {
    _center = center;
    Refit();
}

void Collider::Refit() {
    if (_attached) {
        FitToScale(GetObject().GetLossyScale());
    }
}

// Under a body, a change between fitting and not fitting needs a full rebuild, while a mere change
// of size only refits. A static collider moves between three cases: if scale (1, 1, 1) becomes (0,
// 1, 1) and FitShape refuses it, the static body is removed; when the scale returns, it is added
// again.
void Collider::FitToScale(Vec3 scale) {
    bool wasDegenerate = _shape->degenerate;
    _shape->degenerate = !FitShape(*_shape, scale);
    _shape->fittedScale = scale;
    if (!_attached) {
        return;
    }
    if (_body) {
        if (wasDegenerate != _shape->degenerate) {
            _body->Rebuild();
        } else {
            _body->RefitShape();
        }
        return;
    }
    if (_shape->degenerate) {
        RemoveStatic();
    } else if (!_shape->staticInWorld) {
        AddStatic();
    } else {
        // Needed even if the pose is the same, since a new size or offset changes the bounds
        // Bullet holds.
        PlaceStatic();
    }
}

bool Collider::CheckScaleAndLayer() {
    Object& object = GetObject();
    Vec3 scale = object.GetLossyScale();
    bool told = false;
    if (scale != _shape->fittedScale) {
        FitToScale(scale);
        told = true;
    }
    // If the refit above has just added the static body, AddStatic stored the current layer and
    // this finds nothing to do.
    if (_shape->staticInWorld && _world->LayerOf(object) != _shape->layer) {
        RefilterStatic();
        told = true;
    }
    return told;
}

// Shape, flags and pose must be set before addRigidBody, which reads them to sort the body as
// static and to compute its first bounds.
void Collider::AddStatic() {
    if (_shape->staticInWorld || _shape->degenerate || !_attached) {
        return;
    }
    btRigidBody& object = _shape->object;
    object.setCollisionShape(_shape->shape.get());
    RefreshFlags();
    PlaceStatic();
    int layer = _world->LayerOf(GetObject());
    _shape->layer = layer;
    // Bullet puts a static body to sleep, so resting bodies may sleep against it.
    _world->State().world.addRigidBody(&object, static_cast<int>(PhysicsWorld::LayerBit(layer)),
                                       static_cast<int>(_world->MaskOf(layer)));
    _shape->staticInWorld = true;
    _world->State().staticColliders.push_back(this);
    _shape->staticOrder = _world->State().nextOrder++;
}

void Collider::RemoveStatic() {
    if (!_shape->staticInWorld) {
        return;
    }
    _world->State().world.removeRigidBody(&_shape->object);
    _shape->staticInWorld = false;
    std::erase(_world->State().staticColliders, this);
}

// Bullet takes the group and mask when a body is added, so a new layer means removing and adding
// again. Unlike RemoveStatic and AddStatic, this keeps the collider's place in `staticColliders`
// and its `staticOrder`.
void Collider::RefilterStatic() {
    if (!_shape->staticInWorld) {
        return;
    }
    btRigidBody& object = _shape->object;
    DynamicsWorld& world = _world->State().world;
    world.removeRigidBody(&object);
    int layer = _world->LayerOf(GetObject());
    _shape->layer = layer;
    world.addRigidBody(&object, static_cast<int>(PhysicsWorld::LayerBit(layer)),
                       static_cast<int>(_world->MaskOf(layer)));
}

// The offset turns with the owner: at (10, 0, 0), turned 90 degrees about Y, an offset of (1, 0,
// 0) puts the shape at (10, 0, -1).
void Collider::PlaceStatic() {
    Object& owner = GetObject();
    Vec3 position = owner.GetPosition();
    Quat rotation = owner.GetRotation();
    btTransform transform =
        ToBullet(position, rotation) * btTransform(btQuaternion::getIdentity(), _shape->offset);
    btRigidBody& object = _shape->object;
    object.setWorldTransform(transform);
    object.setInterpolationWorldTransform(transform);
    _shape->lastPosition = position;
    _shape->lastRotation = rotation;
    // During AddStatic this is still false, as adding the body computes the bounds anyway.
    if (_shape->staticInWorld) {
        _world->State().world.updateSingleAabb(&object);
    }
}

// Compares exactly with the pose PlaceStatic last stored, so the smallest move counts; scale is
// left to CheckScaleAndLayer.
bool Collider::SyncStatic() {
    Object& owner = GetObject();
    if (owner.GetPosition() != _shape->lastPosition || owner.GetRotation() != _shape->lastRotation) {
        PlaceStatic();
        return true;
    }
    return false;
}

void Collider::RefreshFlags() {
    // Built afresh each time, so a collider that stops being a trigger loses the no-response flag.
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (_isTrigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    _shape->object.setCollisionFlags(flags);
}

bool Collider::CheckObjectAlive() const {
    PLATFORM_ASSERT(IsCreated(), "a collider is used before it is on a created object");
    if (!IsCreated()) {
        return false;
    }
    PLATFORM_ASSERT(!GetObject().IsDestroyed(), "a collider whose object has gone is used");
    return !GetObject().IsDestroyed();
}

// Works in a frame with the owner's position and rotation removed but not its scale, which goes to
// ClosestInFrame instead, so lengths stay in world units. With an unturned owner at (5, 0, 0), the
// point (9, 0, 0) becomes (4, 0, 0); a closest point of (0.5, 0, 0) returns as (5.5, 0, 0).
Vec3 Collider::ClosestPoint(Vec3 worldPoint) const {
    if (!CheckObjectAlive()) {
        return worldPoint;
    }
    const Object& owner = GetObject();
    Vec3 position = owner.GetPosition();
    Quat rotation = owner.GetRotation();
    Vec3 local = glm::inverse(rotation) * (worldPoint - position);
    Vec3 closest{0.0f};
    if (ClosestInFrame(local, owner.GetLossyScale(), closest)) {
        return worldPoint;
    }
    return position + rotation * closest;
}

} // namespace Platform
