#pragma once
// Joins the RigidBody of its object to another body, or to a fixed point in the world: a hinge
// (elbows, knees) or a cone with twist (shoulders, hips, neck). The joint takes the bodies' poses
// when it first enters the simulation as its rest pose.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <memory>

namespace Platform {

class PhysicsWorld;
class RigidBody;
struct JointState;

enum class JointKind { Hinge, ConeTwist };

struct JointDef {
    JointKind kind = JointKind::ConeTwist;
    RigidBody* connectedBody = nullptr; // null: held to where the anchor is in the world
    Vec3 anchor{0.0f};                  // pivot, in this object's local space
    Vec3 axis{1.0f, 0.0f, 0.0f};        // hinge axis or twist axis, in this object's local space
    float lowerAngle = -90.0f;          // hinge, degrees about the axis
    float upperAngle = 90.0f;
    float swingSpan1 = 45.0f;      // cone: degrees away from the axis, one way
    float swingSpan2 = 45.0f;      // and the other
    float twistSpan = 30.0f;       // cone: degrees of twist about the axis, either way
    bool collideConnected = false; // the two bodies also collide with each other
};

class Joint final : public Component {
public:
    explicit Joint(const JointDef& def);
    ~Joint() override;

    const JointDef& GetDef() const { return _def; }
    RigidBody* GetConnectedBody() const { return _def.connectedBody; }
    bool IsInWorld() const;

    void OnCreate() override;

private:
    friend class PhysicsWorld;

    // Enters or leaves the simulation as its bodies come and go.
    void Refresh();
    void Leave();
    void Drop(RigidBody& body);
    bool Build();

    JointDef _def;
    std::unique_ptr<JointState> _state;
    PhysicsWorld* _world = nullptr;
    RigidBody* _body = nullptr;
};

} // namespace Platform
