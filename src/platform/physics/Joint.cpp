/*
 * Keeps a Bullet constraint in the simulation just while both ends can take part. Refresh is the
 * centre: it checks the bodies, builds the constraint on first entry, sets its frames and adds it,
 * or calls Leave when a condition fails. Leave keeps the constraint and its rest pose for a later
 * return, while Drop destroys it because one of its bodies is going away. The rest pose is stored
 * relative to the objects and converted to centre-of-mass frames on each entry.
 */
#include "platform/physics/Joint.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/bullet/BodyState.h"
#include "platform/physics/bullet/WorldState.h"

namespace Platform {

struct JointState {
    std::unique_ptr<btTypedConstraint> constraint;
    btTransform frameInA; // the joint in its own object's frame
    btTransform frameInB; // in the connected object's frame, or in the world
    bool inWorld = false;
    bool broken = false; // the connected body was destroyed: nothing to join any more
};

namespace {

btTransform ObjectFrame(const Object& object) {
    return ToBullet(object.GetPosition(), object.GetRotation());
}

btTransform FromCenterOfMass(const BodyState& state, const btTransform& frameInObject) {
    // Bullet measures constraint frames from the centre of mass. Only the origin shifts, the axes
    // stay the object's: a pivot at (0, 3, 0) with the centre of mass at (0, 1, 0) becomes (0, 2,
    // 0).
    return btTransform(btQuaternion::getIdentity(), state.centerOfMass).inverse() * frameInObject;
}

} // namespace

Joint::Joint(const JointDef& def) : _def(def), _state(std::make_unique<JointState>()) {
}

Joint::~Joint() {
    if (_world) {
        // Leave must run while the constraint and the world pointer are still there.
        Leave();
        _world->Unregister(*this);
    }
}

void Joint::OnCreate() {
    _world = &GetEngine().System<PhysicsWorld>();
    _world->Register(*this);
}

bool Joint::IsInWorld() const {
    return _state->inWorld;
}

void Joint::Refresh() {
    if (!_body) {
        // Looked up again on each Refresh until found, so the body may be added after the joint.
        _body = GetObject().GetComponent<RigidBody>();
    }
    RigidBody* other = _def.connectedBody;
    bool wanted = !_state->broken && IsActiveAndEnabled() && _body && _body->IsInWorld() && other != _body &&
                  (!other || other->IsInWorld());
    if (!wanted) {
        Leave();
        return;
    }
    if (_state->inWorld) {
        return;
    }
    if (!_state->constraint && !Build()) {
        return;
    }
    // The frames are set on every entry, since a centre of mass may have moved while the joint was
    // out.
    btTransform frameA = FromCenterOfMass(*_body->_state, _state->frameInA);
    btTransform frameB = other ? FromCenterOfMass(*other->_state, _state->frameInB) : _state->frameInB;
    if (_def.kind == JointKind::Hinge) {
        static_cast<btHingeConstraint&>(*_state->constraint).setFrames(frameA, frameB);
    } else {
        static_cast<btConeTwistConstraint&>(*_state->constraint).setFrames(frameA, frameB);
    }
    // Bullet's flag means the opposite of collideConnected: true turns off collisions between the
    // joined bodies.
    _world->State().world.addConstraint(_state->constraint.get(), !_def.collideConnected);
    _state->inWorld = true;
}

bool Joint::Build() {
    Object& object = GetObject();
    float length = glm::length(_def.axis);
    // A zero axis cannot be normalized, so the object's right direction stands in.
    Vec3 axis = length > 0.0f ? object.GetRotation() * (_def.axis / length) : object.Right();
    // Bullet turns a hinge about the frame's z axis and twists a cone about its x axis.
    btVector3 main = ToBullet(axis);
    btVector3 second;
    btVector3 third;
    btPlaneSpace1(main, second, third);
    btMatrix3x3 basis;
    if (_def.kind == JointKind::Hinge) {
        // The axes are the matrix's columns, while setValue takes rows. Both orders are cyclic,
        // (second, third, main) and (main, second, third), so each basis is a rotation and not a
        // mirror image.
        basis.setValue(second.x(), third.x(), main.x(), second.y(), third.y(), main.y(), second.z(),
                       third.z(), main.z());
    } else {
        basis.setValue(main.x(), second.x(), third.x(), main.y(), second.y(), third.y(), main.z(), second.z(),
                       third.z());
    }
    btTransform pivot(basis, ToBullet(object.TransformPoint(_def.anchor)));
    RigidBody* other = _def.connectedBody;
    _state->frameInA = ObjectFrame(object).inverse() * pivot;
    // With no connected body the second frame is the pivot in world space, which holds the joint
    // where it was built.
    _state->frameInB = other ? ObjectFrame(other->GetObject()).inverse() * pivot : pivot;

    btRigidBody& bodyA = *_body->_state->body;
    btTransform frameA = FromCenterOfMass(*_body->_state, _state->frameInA);
    if (_def.kind == JointKind::Hinge) {
        std::unique_ptr<btHingeConstraint> hinge;
        if (other) {
            btTransform frameB = FromCenterOfMass(*other->_state, _state->frameInB);
            hinge = std::make_unique<btHingeConstraint>(bodyA, *other->_state->body, frameA, frameB);
        } else {
            // This constructor is given frame A only; Refresh passes the stored world frame
            // through setFrames before the constraint is added.
            hinge = std::make_unique<btHingeConstraint>(bodyA, frameA);
        }
        hinge->setLimit(glm::radians(_def.lowerAngle), glm::radians(_def.upperAngle));
        _state->constraint = std::move(hinge);
    } else {
        std::unique_ptr<btConeTwistConstraint> cone;
        if (other) {
            btTransform frameB = FromCenterOfMass(*other->_state, _state->frameInB);
            cone = std::make_unique<btConeTwistConstraint>(bodyA, *other->_state->body, frameA, frameB);
        } else {
            cone = std::make_unique<btConeTwistConstraint>(bodyA, frameA);
        }
        cone->setLimit(glm::radians(_def.swingSpan1), glm::radians(_def.swingSpan2),
                       glm::radians(_def.twistSpan));
        _state->constraint = std::move(cone);
    }
    return true;
}

void Joint::Leave() {
    if (_state->inWorld) {
        _world->State().world.removeConstraint(_state->constraint.get());
        _state->inWorld = false;
    }
}

void Joint::Drop(RigidBody& body) {
    bool own = _body == &body;
    bool connected = _def.connectedBody == &body;
    if (!own && !connected) {
        return;
    }
    Leave();
    // A constraint refers to its Bullet bodies, so it cannot outlast either. If only the own body
    // goes, a later Refresh can find another and build with a new rest pose.
    _state->constraint.reset();
    if (own) {
        _body = nullptr;
    }
    if (connected) {
        _def.connectedBody = nullptr;
        // A null connectedBody otherwise means a joint to the world, so this flag keeps Refresh
        // from pinning the body in place.
        _state->broken = true;
    }
}

} // namespace Platform
