/*
 * Ties one Bullet body to an object: its shape comes from the object's colliders, its pose from
 * the object, and after a step the result goes back. EnterBullet and LeaveBullet are the two
 * halves of being simulated, and Rebuild runs both for changes that Bullet takes up on entry.
 * Bullet places a body by its centre of mass, so centerOfMass is added on the way in and taken off
 * on the way out. The pose last written is remembered, which is how SyncBeforeStep tells a move by
 * game code from the simulation's own.
 */
#include "platform/physics/RigidBody.h"

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/BodyState.h"
#include "platform/physics/bullet/ColliderShape.h"
#include "platform/physics/bullet/PhysicsLink.h"
#include "platform/physics/bullet/WorldState.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool InUnitRange(float value) {
    return value >= 0.0f && value <= 1.0f;
}

btTransform Offset(const btVector3& offset) {
    return btTransform(btQuaternion::getIdentity(), offset);
}

// Inertia of a body without colliders: a solid ball of 0.5 m radius.
btVector3 PointInertia(float mass) {
    // Two fifths of mass times radius squared, with 0.5 squared being 0.25: a mass of 10 gives 1.0
    // about each axis.
    float inertia = 0.4f * mass * 0.25f;
    return btVector3(inertia, inertia, inertia);
}

} // namespace

BodyState::BodyState() : compound(true) {
    // Bullet wants a shape and a mass at once, so the body starts on its own empty compound with
    // stand-by values that ApplyMass replaces on entry. There is no motion state: poses are set
    // and read directly.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &compound, btVector3(1, 1, 1));
    body = std::make_unique<btRigidBody>(info);
}

RigidBody::RigidBody(const RigidBodyDef& def) : _def(def), _state(std::make_unique<BodyState>()) {
    if (!CheckMass(_def.mass, _def.isKinematic)) {
        // A bad mass falls back to the default, so the body can still be simulated.
        _def.mass = RigidBodyDef{}.mass;
    }
    PLATFORM_ASSERT(InUnitRange(def.linearDamping) && InUnitRange(def.angularDamping),
                    "RigidBody damping is a fraction per second, 0..1");
    _def.linearDamping = std::clamp(def.linearDamping, 0.0f, 1.0f);
    _def.angularDamping = std::clamp(def.angularDamping, 0.0f, 1.0f);
    Link(*_state->body, LinkKind::Body, _state.get());
    _state->watch.body = this;
}

RigidBody::~RigidBody() {
    // Null until OnCreate has run; such a body has nothing to leave. Otherwise it leaves first,
    // while its joints can still be found by their pointers to it, and is forgotten after that.
    if (_world) {
        RemoveFromWorld();
        _world->Forget(*this);
    }
}

bool RigidBody::CheckMass(float mass, bool kinematic) const {
    // A kinematic body may have any mass, as ApplyMass gives Bullet zero for it. For the others
    // NaN fails too, since the comparison is false.
    bool good = kinematic || mass > 0.0f;
    PLATFORM_ASSERT(good, "a RigidBody that is not kinematic needs a positive mass");
    return good;
}

void RigidBody::OnCreate() {
    _world = &GetEngine().System<PhysicsWorld>();
}

void RigidBody::OnEnable() {
    AddToWorld();
}

void RigidBody::OnDisable() {
    RemoveFromWorld();
}

void RigidBody::AddToWorld() {
    if (_inWorld || !_world) {
        return;
    }
    for (const auto& component : GetObject().Components()) {
        auto* other = dynamic_cast<RigidBody*>(component.get());
        bool second = other && other != this && other->IsInWorld();
        PLATFORM_ASSERT(!second, "an object has one RigidBody in the simulation at a time");
        // The later body stays out, and its calls that need the simulation then do nothing beyond
        // storing their settings.
        if (second) {
            return;
        }
    }
    _inWorld = true;
    // Forces added while the body was out are dropped, not saved up for its return.
    _pendingForce = Vec3(0.0f);
    _pendingTorque = Vec3(0.0f);
    WorldState& state = _world->State();
    // Before EnterBullet reads the object, which lets the object's next change reach the watch.
    _state->watch.Start(GetObject(), state.changedBodies);
    EnterBullet();
    state.bodies.push_back(this);
    // Numbers rise as bodies are appended, and erasing keeps the order, so sorting by this number
    // gives the order of the world's list.
    _state->order = state.nextOrder++;
}

void RigidBody::RemoveFromWorld() {
    if (!_inWorld) {
        return;
    }
    // Done while _inWorld is still set and the colliders still belong to the body; they are let go
    // further down.
    LeaveBullet();
    _inWorld = false;
    _state->watch.Stop();
    std::erase(_world->State().bodies, this);
    // Its colliders stay where they are, as static ones, unless they are going away as well.
    for (const auto& component : GetObject().Components()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        if (collider && collider->_body == this) {
            collider->_body = nullptr;
            // A disabled collider just loses its body and stays out of the simulation.
            if (collider->IsActiveAndEnabled()) {
                collider->AddStatic();
            }
        }
    }
}

// Takes the body out and in again, for a new layer, layer mask or kind. The pose is read from the
// object, not from Bullet, and the joints return with the next RefreshJoints.
void RigidBody::Rebuild() {
    if (!_inWorld) {
        return;
    }
    btRigidBody& body = *_state->body;
    btVector3 velocity = body.getLinearVelocity();
    btVector3 spin = body.getAngularVelocity();
    LeaveBullet();
    EnterBullet();
    // A kinematic body gets its velocity from how its pose moves, so none is handed back.
    if (!_def.isKinematic) {
        body.setLinearVelocity(velocity);
        body.setAngularVelocity(spin);
    }
}

void RigidBody::EnterBullet() {
    // The order matters: mass and motion settings measure the shape, and the pose needs the centre
    // of mass that GatherShape finds. All of it is in place before Bullet takes the body in.
    GatherShape();
    ApplyMass();
    ApplyFlags();
    ApplyMotionSettings();
    PlaceAtObject();
    btRigidBody& body = *_state->body;
    int layer = _world->LayerOf(GetObject());
    // Kept so that SyncBeforeStep and SetLayersCollide can tell which layer Bullet was given.
    _state->layer = layer;
    _world->State().world.addRigidBody(&body, static_cast<int>(PhysicsWorld::LayerBit(layer)),
                                       static_cast<int>(_world->MaskOf(layer)));
    // Bullet sets the world's gravity on every body it adds.
    body.setGravity(_def.useGravity ? ToBullet(_world->GetGravity()) : btVector3(0, 0, 0));
    body.activate(true);
    // Lets a body that falls asleep in its very first step still be written back once.
    _state->wasActive = true;
}

void RigidBody::LeaveBullet() {
    // Bullet's constraints refer to their bodies, so they have to go first.
    _world->DetachJoints(*this);
    btRigidBody& body = *_state->body;
    _world->State().world.removeRigidBody(&body);
    // Nothing may point at collider shapes that could go while the body is out.
    while (_state->compound.getNumChildShapes() > 0) {
        // Taken from the end, where removal moves no other child.
        _state->compound.removeChildShapeByIndex(_state->compound.getNumChildShapes() - 1);
    }
    body.setCollisionShape(&_state->compound);
    _state->parts.clear();
    _state->primary = nullptr;
    _state->usesCompound = true;
}

void RigidBody::GatherShape() {
    BodyState& state = *_state;
    state.parts.clear();
    state.primary = nullptr;
    Collider* single = nullptr;
    int count = 0;
    float volume = 0.0f;
    btVector3 weighted(0, 0, 0);
    for (const auto& component : GetObject().Components()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        if (!collider || !collider->_attached) {
            continue;
        }
        // A collider must not be in Bullet twice, once on its own and once as part of the body.
        collider->RemoveStatic();
        collider->_body = this;
        // It keeps its link to the body but adds no shape and no volume until it has a size again.
        if (collider->_shape->degenerate) {
            continue;
        }
        single = collider;
        ++count;
        for (const ColliderShape::Part& part : collider->_shape->parts) {
            volume += part.volume;
            // Centres are weighted by volume: one part of volume 1 at x = 0 and one of 3 at x = 2
            // put the centre at 6 / 4 = 1.5.
            weighted += part.offset * part.volume;
        }
    }
    btRigidBody& body = *state.body;
    if (count == 1) {
        // One collider: its own shape, no compound to walk through.
        state.usesCompound = false;
        state.primary = single;
        // The shape is used without a shift of its own, so the body's origin has to sit where the
        // shape does.
        state.centerOfMass = single->_shape->offset;
        body.setCollisionShape(single->_shape->shape.get());
        return;
    }
    state.usesCompound = true;
    // With no colliders, or none with a volume, the centre is the object's origin and nothing is
    // divided by zero.
    state.centerOfMass = volume > 0.0f ? weighted / volume : btVector3(0, 0, 0);
    // A second walk, since children are placed relative to the centre of mass, which the first one
    // had to finish.
    for (const auto& component : GetObject().Components()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        if (!collider || collider->_body != this || collider->_shape->degenerate) {
            continue;
        }
        for (const ColliderShape::Part& part : collider->_shape->parts) {
            state.compound.addChildShape(Offset(part.offset - state.centerOfMass), part.shape);
            // One entry for each child, in child order, so a child's index finds its collider. A
            // collider with several parts is listed that many times in a row.
            state.parts.push_back(collider);
        }
    }
    body.setCollisionShape(&state.compound);
}

// Follows a changed size without leaving Bullet. It relies on each collider having the same number
// of parts as when GatherShape ran; otherwise the body must be rebuilt.
void RigidBody::RefitShape() {
    if (!_inWorld) {
        return;
    }
    BodyState& state = *_state;
    if (!state.usesCompound) {
        state.centerOfMass = state.primary->_shape->offset;
    } else {
        float volume = 0.0f;
        btVector3 weighted(0, 0, 0);
        for (size_t i = 0; i < state.parts.size();) {
            const auto& parts = state.parts[i]->_shape->parts;
            for (const ColliderShape::Part& part : parts) {
                volume += part.volume;
                weighted += part.offset * part.volume;
            }
            // Skips the collider's repeated entries: with three parts of A and one of B, i goes 0,
            // 3, 4, and each collider is counted once.
            i += parts.size();
        }
        state.centerOfMass = volume > 0.0f ? weighted / volume : btVector3(0, 0, 0);
        int child = 0;
        for (size_t i = 0; i < state.parts.size();) {
            const auto& parts = state.parts[i]->_shape->parts;
            for (const ColliderShape::Part& part : parts) {
                // The false puts off the compound's bounds until all children have moved; they are
                // then worked out once.
                state.compound.updateChildTransform(child++, Offset(part.offset - state.centerOfMass), false);
            }
            i += parts.size();
        }
        state.compound.recalculateLocalAabb();
    }
    ApplyMass();
    // The centre of mass may have shifted within the object, so without this the object would seem
    // to jump. The bounds below depend on the new pose.
    PlaceAtObject();
    _world->State().world.updateSingleAabb(state.body.get());
    state.body->activate(true);
}

void RigidBody::ApplyMass() {
    btRigidBody& body = *_state->body;
    if (_def.isKinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        // Bullet marks a massless body static; a kinematic one must stay kinematic only.
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    } else {
        btVector3 inertia = PointInertia(_def.mass);
        // An empty compound has no extent to take an inertia from, so the ball's value stands.
        bool hasShape = !_state->usesCompound || _state->compound.getNumChildShapes() > 0;
        if (hasShape) {
            body.getCollisionShape()->calculateLocalInertia(_def.mass, inertia);
        }
        body.setMassProps(_def.mass, inertia);
    }
    body.updateInertiaTensor();
}

void RigidBody::ApplyFlags() {
    btRigidBody& body = *_state->body;
    // Starts from a fresh set, which also wipes the trigger flag; RefreshResponse has to follow to
    // put it back. The callback flag makes Bullet report each contact point added for this body.
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (_def.isKinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    body.setCollisionFlags(flags);
    RefreshResponse();
    int bodyFlags = body.getFlags();
    // Keeps the world's own gravity updates away from a body that has gravity turned off.
    body.setFlags(_def.useGravity ? bodyFlags & ~BT_DISABLE_WORLD_GRAVITY
                                  : bodyFlags | BT_DISABLE_WORLD_GRAVITY);
}

void RigidBody::RefreshResponse() {
    btRigidBody& body = *_state->body;
    bool anyCollider = false;
    bool allTriggers = true;
    for (const auto& component : GetObject().Components()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        if (collider && collider->_body == this) {
            anyCollider = true;
            allTriggers = allTriggers && collider->IsTrigger();
        }
    }
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A body without colliders is not a trigger, although allTriggers is still true for it.
    if (anyCollider && allTriggers) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    body.setCollisionFlags(flags);
}

void RigidBody::ApplyMotionSettings() {
    btRigidBody& body = *_state->body;
    body.setDamping(_def.linearDamping, _def.angularDamping);
    if (_def.continuousCollision) {
        btVector3 low;
        btVector3 high;
        // Measured without rotation, so the box is that of the shape in the body's own frame.
        body.getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
        btVector3 size = high - low;
        float thinnest = 0.5f * std::min({size.x(), size.y(), size.z()});
        // Sweep once a step moves further than half the body's thickness.
        body.setCcdMotionThreshold(std::max(thinnest, 1.0e-3f));
        // The swept ball is a little smaller than the body. If the thinnest side measures 0.2, the
        // threshold is 0.1 and the radius 0.09. The floor matters because Bullet reads a threshold
        // of zero as off.
        body.setCcdSweptSphereRadius(0.9f * std::max(thinnest, 1.0e-3f));
    } else {
        body.setCcdMotionThreshold(0.0f);
    }
    if (_def.isKinematic || !_def.canSleep) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // The forced call is needed: setActivationState will not replace DISABLE_DEACTIVATION, so
        // a body that was once kinematic could never sleep.
        body.forceActivationState(ACTIVE_TAG);
    }
}

void RigidBody::PlaceAtObject() {
    Object& object = GetObject();
    Vec3 position = object.GetPosition();
    Quat rotation = object.GetRotation();
    // The offset turns with the object. An unrotated object at (5, 0, 0) with its centre of mass
    // at (0, 1, 0) puts the body at (5, 1, 0).
    btTransform transform = ToBullet(position, rotation) * Offset(_state->centerOfMass);
    btRigidBody& body = *_state->body;
    // Both poses: a kinematic body takes its velocity from the move between them.
    body.setWorldTransform(transform);
    body.setInterpolationWorldTransform(transform);
    body.setInterpolationLinearVelocity(body.getLinearVelocity());
    body.setInterpolationAngularVelocity(body.getAngularVelocity());
    body.updateInertiaTensor();
    // The pose now counts as known, so the next sync does not take it for a new move.
    _state->writtenPosition = position;
    _state->writtenRotation = rotation;
}

void RigidBody::SyncBeforeStep() {
    Object& object = GetObject();
    if (_world->LayerOf(object) != _state->layer) {
        // This already places the body at the object, so the comparison below finds no move unless
        // there is a later one.
        Rebuild();
    }
    btRigidBody& body = *_state->body;
    Vec3 position = object.GetPosition();
    Quat rotation = object.GetRotation();
    if (_def.isKinematic) {
        // Only the pose: Bullet takes the kinematic velocity from the move since the last step.
        body.setWorldTransform(ToBullet(position, rotation) * Offset(_state->centerOfMass));
        _state->writtenPosition = position;
        _state->writtenRotation = rotation;
        return;
    }
    // An exact comparison is right here, because WriteBack stores what the object reads back.
    // Moving the object this way keeps the body's velocity.
    if (position != _state->writtenPosition || rotation != _state->writtenRotation) {
        PlaceAtObject();
        body.activate(true);
    }
    if (_pendingForce != Vec3(0.0f) || _pendingTorque != Vec3(0.0f)) {
        // Bullet clears applied forces at the end of a step, so together with the reset below a
        // force acts for one step.
        body.applyCentralForce(ToBullet(_pendingForce));
        body.applyTorque(ToBullet(_pendingTorque));
        body.activate(true);
        _pendingForce = Vec3(0.0f);
        _pendingTorque = Vec3(0.0f);
    }
}

void RigidBody::WriteBack() {
    btRigidBody& body = *_state->body;
    bool active = body.isActive();
    // Asleep now and at the last write: the pose has not changed. The step in which a body falls
    // asleep still gets through, so its resting pose reaches the object.
    if (!active && !_state->wasActive) {
        return;
    }
    _state->wasActive = active;
    const btTransform& transform = body.getWorldTransform();
    // Normalized so that rounding does not build up in the object's rotation.
    Quat rotation = glm::normalize(FromBullet(transform.getRotation()));
    // Undoes the offset of PlaceAtObject: a body at (5, 1, 0) with its centre at (0, 1, 0) gives
    // back (5, 0, 0).
    Vec3 position = FromBullet(transform.getOrigin()) - rotation * FromBullet(_state->centerOfMass);
    Object& object = GetObject();
    object.SetPosition(position);
    object.SetRotation(rotation);
    // Read back (through the parent, if any), so the next step does not mistake rounding for a
    // move. A root object holds exactly what it was given.
    _state->writtenPosition = object.GetPosition();
    _state->writtenRotation = object.GetRotation();
    // This step's own move, just read: nothing for the next step to look at on this object. Its
    // colliders' scales and layers are as they were; objects beneath stay listed, to follow.
    _state->watch.Unlist();
    if (_state->primary) {
        _state->primary->_shape->watch.Unlist();
    }
    for (Collider* part : _state->parts) {
        part->_shape->watch.Unlist();
    }
}

// Counts all parents, with or without a body; a root gives 0. WriteAfterStep needs just that a
// child comes out deeper than its parent.
int RigidBody::HierarchyDepth() const {
    int depth = 0;
    for (const Object* walk = GetObject().GetParent(); walk; walk = walk->GetParent()) {
        ++depth;
    }
    return depth;
}

void RigidBody::SetMass(float mass) {
    // A refused mass leaves the old one in force.
    if (!CheckMass(mass, _def.isKinematic)) {
        return;
    }
    _def.mass = mass;
    if (_inWorld) {
        ApplyMass();
    }
}

void RigidBody::SetKinematic(bool kinematic) {
    if (kinematic == _def.isKinematic) {
        return;
    }
    // A kinematic body may have been made with a mass of zero, which cannot serve once it is
    // dynamic; it then stays kinematic.
    if (!kinematic && !CheckMass(_def.mass, false)) {
        return;
    }
    _def.isKinematic = kinematic;
    // Cleared before Rebuild, which would otherwise carry the old velocity into the new kind.
    _state->body->setLinearVelocity(btVector3(0, 0, 0));
    _state->body->setAngularVelocity(btVector3(0, 0, 0));
    _pendingForce = Vec3(0.0f);
    _pendingTorque = Vec3(0.0f);
    if (_inWorld) {
        Rebuild();
    }
}

void RigidBody::SetUseGravity(bool useGravity) {
    _def.useGravity = useGravity;
    if (_inWorld) {
        ApplyFlags();
        // The flag alone leaves the gravity the body already has, so that is set as well. Waking
        // it lets a resting body start to fall.
        _state->body->setGravity(useGravity ? ToBullet(_world->GetGravity()) : btVector3(0, 0, 0));
        _state->body->activate(true);
    }
}

void RigidBody::SetDamping(float linear, float angular) {
    PLATFORM_ASSERT(InUnitRange(linear) && InUnitRange(angular),
                    "RigidBody damping is a fraction per second, 0..1");
    _def.linearDamping = std::clamp(linear, 0.0f, 1.0f);
    _def.angularDamping = std::clamp(angular, 0.0f, 1.0f);
    // Works outside the simulation too, since the Bullet body exists from construction.
    _state->body->setDamping(_def.linearDamping, _def.angularDamping);
}

void RigidBody::SetContinuousCollision(bool continuous) {
    _def.continuousCollision = continuous;
    if (_inWorld) {
        // This sets the activation state again as well, so a sleeping body becomes active.
        ApplyMotionSettings();
    }
}

Vec3 RigidBody::GetVelocity() const {
    return FromBullet(_state->body->getLinearVelocity());
}

void RigidBody::SetVelocity(Vec3 velocity) {
    PLATFORM_ASSERT(IsFinite(velocity), "RigidBody velocity must be finite");
    if (!IsFinite(velocity) || _def.isKinematic) {
        return;
    }
    _state->body->setLinearVelocity(ToBullet(velocity));
    // Stopping a body is no reason to wake it.
    if (velocity != Vec3(0.0f)) {
        _state->body->activate(true);
    }
}

Vec3 RigidBody::GetAngularVelocity() const {
    return FromBullet(_state->body->getAngularVelocity());
}

void RigidBody::SetAngularVelocity(Vec3 velocity) {
    PLATFORM_ASSERT(IsFinite(velocity), "RigidBody angular velocity must be finite");
    if (!IsFinite(velocity) || _def.isKinematic) {
        return;
    }
    _state->body->setAngularVelocity(ToBullet(velocity));
    if (velocity != Vec3(0.0f)) {
        _state->body->activate(true);
    }
}

void RigidBody::AddForce(Vec3 force) {
    PLATFORM_ASSERT(IsFinite(force), "a force must be finite");
    if (IsFinite(force) && !_def.isKinematic) {
        _pendingForce += force;
        // Forces add up until the next step. Listing the watch is what gets them applied, as an
        // object that has not moved would not be looked at.
        _state->watch.List();
    }
}

void RigidBody::AddTorque(Vec3 torque) {
    PLATFORM_ASSERT(IsFinite(torque), "a torque must be finite");
    if (IsFinite(torque) && !_def.isKinematic) {
        _pendingTorque += torque;
        _state->watch.List();
    }
}

bool RigidBody::IsSleeping() const {
    // A body outside the simulation does not count as sleeping.
    return _inWorld && !_state->body->isActive();
}

void RigidBody::WakeUp() {
    _state->body->activate(true);
}

// Taken from Bullet's pose, so a move of the object shows up here after the next sync.
Vec3 RigidBody::GetWorldCenterOfMass() const {
    return FromBullet(_state->body->getCenterOfMassPosition());
}

} // namespace Platform
