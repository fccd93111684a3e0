#pragma once
// The simulation's side of a RigidBody.

#include "platform/core/ChangeWatch.h"
#include "platform/physics/bullet/BulletIncludes.h"

#include <memory>
#include <vector>

namespace Platform {

class Collider;
class RigidBody;

struct BodyState {
    struct Watch : ChangeWatch {
        RigidBody* body = nullptr;
    };

    BodyState();

    btCompoundShape compound; // the shape when the body has several colliders, or none
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> parts; // collider of each child of the compound
    Collider* primary = nullptr;  // the collider whose shape the body uses directly, if only one
    bool usesCompound = true;
    btVector3 centerOfMass{0, 0, 0}; // in the object's frame
    Vec3 writtenPosition{0.0f};      // the object's pose as physics last left it
    Quat writtenRotation = QuatIdentity();
    int layer = -1;
    int depth = 0;
    bool wasActive = true; // moved in the last step, so its object still needs the final pose
    // Listed when the object's pose or layer may have changed since the world last looked, or a
    // force waits for the next step.
    Watch watch;
    uint64_t order = 0; // place in the world's list of bodies
};

} // namespace Platform
