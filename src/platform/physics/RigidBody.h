#pragma once
// A simulated body on an object: the colliders of the same object are its shape, and it moves the
// object. A kinematic body is moved by its object instead and pushes dynamic bodies out of its way.
// Game code may move the object of a dynamic body at any time: the body is teleported there at the
// next step, keeping its velocity.
//
// Its centre of mass is the middle of its colliders; velocities are of that point.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <memory>

namespace Platform {

class Collider;
class PhysicsWorld;
struct BodyState;

struct RigidBodyDef {
    float mass = 1.0f;        // kg; must be positive unless kinematic
    bool isKinematic = false; // follows its object, is never pushed
    bool useGravity = true;
    float linearDamping = 0.0f;       // fraction of its speed lost per second, 0..1
    float angularDamping = 0.05f;     // fraction of its spin lost per second, 0..1
    bool continuousCollision = false; // sweeps fast motion so it cannot pass through thin colliders
    bool canSleep = true;             // may stop simulating while at rest; any push wakes it
};

class RigidBody final : public Component {
public:
    explicit RigidBody(const RigidBodyDef& def = {});
    ~RigidBody() override;

    const RigidBodyDef& GetDef() const { return _def; }
    float GetMass() const { return _def.mass; }
    void SetMass(float mass);
    bool IsKinematic() const { return _def.isKinematic; }
    // Switching stops the body: a dynamic body starts from rest, a kinematic one from its pose.
    void SetKinematic(bool kinematic);
    bool UsesGravity() const { return _def.useGravity; }
    void SetUseGravity(bool useGravity);
    void SetDamping(float linear, float angular);
    void SetContinuousCollision(bool continuous);

    // Metres per second. A kinematic body reports the motion of its object over the last step and
    // ignores what it is given.
    Vec3 GetVelocity() const;
    void SetVelocity(Vec3 velocity);
    // Radians per second about each world axis.
    Vec3 GetAngularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);
    // A continuous force over the next fixed step: the velocity changes by force / mass * step.
    // Forces add up until that step; a kinematic body ignores them.
    void AddForce(Vec3 force);
    void AddTorque(Vec3 torque);

    bool IsSleeping() const;
    void WakeUp();
    bool IsInWorld() const { return _inWorld; }
    Vec3 GetWorldCenterOfMass() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Collider;
    friend class Joint;
    friend class PhysicsWorld;

    // The simulation's side: shape from the object's colliders, mass, pose, flags.
    // AddToWorld and RemoveFromWorld also keep the world's list and the colliders' static lives;
    // Rebuild only takes the body out of Bullet and puts it back with its colliders gathered again.
    void AddToWorld();
    void RemoveFromWorld();
    void Rebuild();
    void EnterBullet();
    void LeaveBullet();
    void GatherShape();
    void ApplyMass();
    void ApplyFlags();
    void ApplyMotionSettings();
    void PlaceAtObject();
    // A collider changed size or scale: mass properties and compound layout follow, in place.
    void RefitShape();
    void RefreshResponse();
    void SyncBeforeStep();
    void WriteBack();
    int HierarchyDepth() const;
    bool CheckMass(float mass, bool kinematic) const;

    RigidBodyDef _def;
    std::unique_ptr<BodyState> _state;
    PhysicsWorld* _world = nullptr;
    Vec3 _pendingForce{0.0f};
    Vec3 _pendingTorque{0.0f};
    bool _inWorld = false;
};

} // namespace Platform
