#pragma once
// The simulation's side of a PhysicsWorld: Bullet's world and what the module keeps beside it.
// Members are declared in the order Bullet needs them built.

#include "platform/core/ChangeWatch.h"
#include "platform/physics/DebugLine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/BulletIncludes.h"
#include "platform/physics/bullet/ContactTracker.h"
#include "platform/physics/bullet/DynamicsWorld.h"
#include "platform/physics/bullet/LayeredBroadphase.h"
#include "platform/physics/bullet/PairFilter.h"
#include "platform/physics/bullet/ReservedSolver.h"

#include <cstdint>
#include <vector>

namespace Platform {

class Collider;
class Joint;
class RigidBody;
class TouchConstraint;

struct WorldState {
    WorldState() : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {}

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    LayeredBroadphase broadphase;
    ReservedSolver solver;
    DynamicsWorld world;
    PairFilter filter;

    std::vector<RigidBody*> bodies;            // in the simulation
    std::vector<Collider*> colliders;          // enabled, static or in a body
    std::vector<Collider*> staticColliders;    // in the simulation on their own
    std::vector<RigidBody*> writeOrder;        // parents before children
    std::vector<TouchConstraint*> constraints; // every live one, in creation order
    std::vector<Joint*> joints;                // every live one
    // What changed since the last step: only these are looked at before the next one.
    std::vector<ChangeWatch*> changedColliders;
    std::vector<ChangeWatch*> changedBodies;
    std::vector<Collider*> colliderScratch;
    std::vector<Collider*> toldScratch;
    std::vector<RigidBody*> bodyScratch;
    uint64_t nextOrder = 1; // for the lists above that keep their order of entry
    PhysicsWorld::SyncCounts counts;
    ContactTracker contacts;
    std::vector<DebugLine> frameLines;
};

} // namespace Platform
