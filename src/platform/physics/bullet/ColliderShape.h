#pragma once
// The simulation's side of a Collider: its Bullet shape, the parts it lends to a body's compound,
// and the collision object it uses while it is static.

#include "platform/core/ChangeWatch.h"
#include "platform/physics/bullet/BulletIncludes.h"

#include <memory>
#include <vector>

namespace Platform {

class Collider;

struct ColliderShape {
    struct Part {
        btCollisionShape* shape = nullptr;
        btVector3 offset{0, 0, 0}; // in the object's frame, scale applied
        float volume = 0.0f;       // weighs the part in the body's centre of mass
    };
    struct Watch : ChangeWatch {
        Collider* collider = nullptr;
    };

    // A primitive centred on its offset, or (box sets) a compound laid out in the object's frame.
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btBoxShape>> boxes; // the children of a box set's compound
    std::vector<Part> parts;                        // what a body adds to its compound
    btVector3 offset{0, 0, 0};                      // where `shape` sits in the object's frame

    // The collider's own object while it is static: a body without mass, as Bullet's speculative
    // contacts only bounce off rigid bodies.
    btRigidBody object{btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, nullptr)};
    bool staticInWorld = false;
    bool degenerate = false; // no volume at the current scale: out of the simulation
    Vec3 fittedScale{1.0f};
    Vec3 lastPosition{0.0f};
    Quat lastRotation = QuatIdentity();
    int layer = -1;
    // Listed when the object's scale, layer or pose may have changed since the world last looked.
    Watch watch;
    // Places in the world's lists of colliders and of static ones: the order they are told to Bullet.
    uint64_t order = 0;
    uint64_t staticOrder = 0;
};

} // namespace Platform
