#pragma once
// The rigid-body world of an engine, on Bullet: reached by engine.System<PhysicsWorld>(). Each fixed
// step it takes the poses that game code gave to objects, advances the simulation by exactly that
// step (no substeps, so a changed fixedDeltaTime applies at once), writes the moving bodies back to
// their objects and then hands out the contacts that began in the step. Touch constraints run after
// every late update.
//
// Ray casts see the world as the last step left it: an object moved since then is found where the
// step saw it.

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/physics/DebugLine.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

class Collider;
class Engine;
class Joint;
class Object;
class RigidBody;
class TouchConstraint;
struct WorldState;

// Whether a query reports trigger colliders.
enum class TriggerQuery { Include, Ignore };

class PhysicsWorld final : public EngineSystem {
public:
    static constexpr SystemOrder Order = SystemOrder::Physics;

    static constexpr uint32_t AllLayers = 0xffffffffu;
    static constexpr int LayerCount = 32;
    static inline const Vec3 DefaultGravity{0.0f, -9.81f, 0.0f};

    static constexpr uint32_t LayerBit(int layer) { return 1u << static_cast<uint32_t>(layer); }

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 GetGravity() const { return _gravity; }
    void SetGravity(Vec3 gravity);

    // Passes of the constraint solver per step: more holds joints and stacks stiffer, at a cost
    // (with the game's load, 6 instead of Bullet's 10 saves about a tenth of a step).
    static constexpr int DefaultSolverIterations = 10;
    int GetSolverIterations() const;
    void SetSolverIterations(int iterations);

    // A ray whose layer mask selects at most this many objects in the simulation (static colliders,
    // bodies) tests them one by one; a wider mask walks the broadphase. Both give the same answers;
    // 0 makes every ray walk the broadphase.
    static constexpr int DefaultDirectRayLimit = 16;
    int GetDirectRayLimit() const;
    void SetDirectRayLimit(int objects);

    // Every pair of layers collides until told otherwise; queries ignore this matrix.
    void SetLayersCollide(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;

    // The nearest collider on a layer of layerMask along the ray. A ray that starts inside a collider
    // does not see that collider. An infinite maxDistance is allowed.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask = AllLayers,
                 RaycastHit* hit = nullptr, TriggerQuery triggers = TriggerQuery::Include) const;

    // Lines that last until the next frame begins (a component's gizmos).
    void AddDebugLine(Vec3 from, Vec3 to, Vec3 color);
    // Whether added lines are kept, for a picture to draw; a run nothing draws drops them.
    void SetDebugLinesKept(bool kept) { _linesKept = kept; }
    // Appends the wireframe of every collider and joint, then this frame's added lines.
    void CollectDebugLines(std::vector<DebugLine>& out);

    // Wall-clock seconds spent in physics steps since the world was made: what a headless run
    // could never go below, whatever the rest of the frame costs.
    double SteppingSeconds() const { return _steppingSeconds; }

    // What the steps did to keep Bullet in line with the objects, since the world was made. Only
    // colliders and bodies whose objects changed (pose, scale, layer) or that wait with a force are
    // looked at; a look that finds a change tells Bullet.
    struct SyncCounts {
        uint64_t collidersLooked = 0;
        uint64_t colliderPushes = 0; // looks that told Bullet a pose, a shape or a layer
        uint64_t bodiesLooked = 0;
    };
    const SyncCounts& GetSyncCounts() const;

    size_t BodyCount() const;     // rigid bodies in the simulation
    size_t ColliderCount() const; // colliders in the simulation, with a body or static

    void OnInput() override;
    void OnPhysicsStep(float fixedDeltaTime) override;
    void OnDispatchContacts() override;
    void OnConstrain() override;
    void OnSceneUnloading() override;

private:
    friend class Collider;
    friend class Joint;
    friend class RigidBody;
    friend class TouchConstraint;

    WorldState& State() const { return *_state; }
    uint32_t NextColliderId() { return _nextColliderId++; }
    int LayerOf(const Object& object) const;
    uint32_t MaskOf(int layer) const { return _layerMasks[layer]; }

    void Register(TouchConstraint& constraint);
    void Unregister(TouchConstraint& constraint);
    void Register(Joint& joint);
    void Unregister(Joint& joint);
    // A collider or a body is going away: nothing may keep pointing at it.
    void Forget(Collider& collider);
    void Forget(RigidBody& body);
    // Joints that use this body leave the simulation before the body does.
    void DetachJoints(RigidBody& body);

    void SyncBeforeStep();
    void WriteAfterStep();
    void RefreshJoints();

    Engine* _engine;
    std::unique_ptr<WorldState> _state;
    Vec3 _gravity = DefaultGravity;
    uint32_t _layerMasks[LayerCount];
    uint32_t _nextColliderId = 1;
    double _steppingSeconds = 0.0;
    bool _linesKept = true;
};

} // namespace Platform
