// The physics module under the game's load: a walled court with a bouncing ball, two ragdolls of
// eleven jointed bodies thrown up again every two seconds, and twenty pieces of debris; and the
// thirty-two hit-zone rays of two characters. The target: one fixed step plus the rays under 100 us.
// Heap use is counted both through operator new and through Bullet's own allocator.

#include "AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

#include <array>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <vector>

// Bullet's allocator hook, declared here rather than included: the benchmark counts Bullet's own
// heap use, which never passes through operator new.
typedef void*(btAllocFunc)(size_t size);
typedef void(btFreeFunc)(void* memblock);
void btAlignedAllocSetCustom(btAllocFunc* allocFunc, btFreeFunc* freeFunc);

namespace {

using namespace Platform;

std::atomic<uint64_t> bulletAllocations{0};

void* CountedBulletAlloc(size_t size) {
    bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

void CountBulletAllocations() {
    static bool installed = false;
    if (!installed) {
        btAlignedAllocSetCustom(&CountedBulletAlloc, &std::free);
        installed = true;
    }
}

constexpr float Step = 0.02f;
constexpr int BallLayer = 8;
constexpr int RagdollLayer = 3;
constexpr int DebrisLayer = 4;
constexpr int RelaunchSteps = 100;

// The bomb's flight rule: a held speed along the court, a bounded drift across it.
struct HeldSpeed final : Component {
    RigidBody* body = nullptr;
    void OnFixedStep() override {
        Vec3 v = body->GetVelocity();
        v.x = glm::clamp(v.x, -9.0f, 9.0f);
        v.z = v.z > 0.0f ? 9.0f : -9.0f;
        body->SetVelocity(v);
    }
};

struct Placed {
    Object* object;
    RigidBody* body;
    Vec3 position;
    Quat rotation;
};

// The court of the game: floor, two end walls, two side walls, a ball on its own layer.
void BuildCourt(Engine& engine, std::vector<Placed>& ball) {
    Scene& scene = engine.GetScene();
    auto wall = [&](const char* name, const char* tag, Vec3 position, Vec3 size, float bounce) {
        Object& object = scene.CreateObject(name);
        object.tag = tag;
        object.SetPosition(position);
        object.AddComponent<BoxCollider>(size).SetMaterial({bounce, 0.3f});
    };
    wall("floor", "ground", {0, -0.5f, 0}, {9, 1, 20}, 0.7f);
    wall("top wall", "topWall", {0, 2, -10.5f}, {11, 4, 1}, 0.9f);
    wall("bottom wall", "bottomWall", {0, 2, 10.5f}, {11, 4, 1}, 0.9f);
    wall("left wall", "wall", {-5, 2, 0}, {1, 4, 22}, 0.9f);
    wall("right wall", "wall", {5, 2, 0}, {1, 4, 22}, 0.9f);

    Object& object = scene.CreateObject("ball");
    object.layer = BallLayer;
    object.SetPosition({0, 1.5f, 0});
    object.SetLocalScale(Vec3(0.6f));
    object.AddComponent<SphereCollider>(0.5f).SetMaterial({1.0f, 0.0f, MaterialCombine::Maximum});
    RigidBodyDef def;
    def.canSleep = false;
    auto& body = object.AddComponent<RigidBody>(def);
    object.AddComponent<HeldSpeed>().body = &body;
    body.SetVelocity({3, 2, -9});
    ball.push_back({&object, &body, object.GetPosition(), object.GetRotation()});
}

// Eleven bodies as a ragdoll builder would lay them out: flat under one holder, jointed to their
// parents, the pelvis first.
void BuildRagdoll(Engine& engine, Vec3 at, std::vector<Placed>& placed) {
    struct Part {
        const char* name;
        int parent;
        Vec3 position; // of the body's centre, from the pelvis
        int shape;     // 0 box, 1 capsule on y, 2 capsule on x, 3 sphere
        Vec3 size;     // box edges, or (radius, height, -)
        float mass;
        JointKind kind;
        Vec3 hingeAxis;
    };
    const Part parts[] = {
        {"pelvis", -1, {0, 0, 0}, 0, {0.32f, 0.2f, 0.2f}, 10, JointKind::ConeTwist, {0, 0, 0}},
        {"spine", 0, {0, 0.3f, 0}, 0, {0.34f, 0.35f, 0.2f}, 10, JointKind::ConeTwist, {0, 0, 0}},
        {"head", 1, {0, 0.68f, 0}, 3, {0.12f, 0, 0}, 4, JointKind::ConeTwist, {0, 0, 0}},
        {"upper arm l", 1, {-0.32f, 0.42f, 0}, 2, {0.06f, 0.3f, 0}, 2, JointKind::ConeTwist, {0, 0, 0}},
        {"lower arm l", 3, {-0.62f, 0.42f, 0}, 2, {0.05f, 0.3f, 0}, 1.5f, JointKind::Hinge, {0, 1, 0}},
        {"upper arm r", 1, {0.32f, 0.42f, 0}, 2, {0.06f, 0.3f, 0}, 2, JointKind::ConeTwist, {0, 0, 0}},
        {"lower arm r", 5, {0.62f, 0.42f, 0}, 2, {0.05f, 0.3f, 0}, 1.5f, JointKind::Hinge, {0, 1, 0}},
        {"thigh l", 0, {-0.1f, -0.3f, 0}, 1, {0.08f, 0.42f, 0}, 6, JointKind::ConeTwist, {0, 0, 0}},
        {"shin l", 7, {-0.1f, -0.75f, 0}, 1, {0.06f, 0.42f, 0}, 4, JointKind::Hinge, {1, 0, 0}},
        {"thigh r", 0, {0.1f, -0.3f, 0}, 1, {0.08f, 0.42f, 0}, 6, JointKind::ConeTwist, {0, 0, 0}},
        {"shin r", 9, {0.1f, -0.75f, 0}, 1, {0.06f, 0.42f, 0}, 4, JointKind::Hinge, {1, 0, 0}},
    };
    Scene& scene = engine.GetScene();
    Object& holder = scene.CreateObject("ragdoll");
    std::array<RigidBody*, 11> bodies{};
    std::array<Vec3, 11> centres{};
    for (size_t i = 0; i < std::size(parts); ++i) {
        const Part& part = parts[i];
        Object& object = scene.CreateObject(part.name, &holder);
        object.layer = RagdollLayer;
        object.SetPosition(at + part.position);
        centres[i] = part.position;
        switch (part.shape) {
        case 0:
            object.AddComponent<BoxCollider>(part.size);
            break;
        case 1:
            object.AddComponent<CapsuleCollider>(part.size.x, part.size.y, CapsuleAxis::Y);
            break;
        case 2:
            object.AddComponent<CapsuleCollider>(part.size.x, part.size.y, CapsuleAxis::X);
            break;
        default:
            object.AddComponent<SphereCollider>(part.size.x);
            break;
        }
        RigidBodyDef def;
        def.mass = part.mass;
        def.angularDamping = 0.3f;
        def.canSleep = false;
        bodies[i] = &object.AddComponent<RigidBody>(def);
        if (part.parent >= 0) {
            JointDef joint;
            joint.kind = part.kind;
            joint.connectedBody = bodies[static_cast<size_t>(part.parent)];
            // The pivot half way between the two centres.
            joint.anchor = 0.5f * (centres[static_cast<size_t>(part.parent)] - part.position);
            joint.axis = part.kind == JointKind::Hinge ? part.hingeAxis : glm::normalize(-joint.anchor);
            joint.lowerAngle = 0.0f;
            joint.upperAngle = 140.0f;
            object.AddComponent<Joint>(joint);
        }
        placed.push_back({&object, bodies[i], object.GetPosition(), object.GetRotation()});
    }
}

void BuildDebris(Engine& engine, std::vector<Placed>& placed) {
    Scene& scene = engine.GetScene();
    for (int i = 0; i < 20; ++i) {
        Object& piece = scene.CreateObject("debris");
        piece.layer = DebrisLayer;
        piece.SetPosition({-1.0f + 0.1f * static_cast<float>(i), 0.3f, 1.0f});
        piece.AddComponent<BoxCollider>(Vec3(0.25f, 0.05f, 0.25f));
        RigidBodyDef def;
        def.mass = 0.5f;
        auto& body = piece.AddComponent<RigidBody>(def);
        placed.push_back({&piece, &body, piece.GetPosition(), piece.GetRotation()});
    }
}

// Ragdolls back to their start, thrown up and across; debris scattered: a knock-out's worth of motion.
void Relaunch(Engine& engine, std::vector<Placed>& ragdolls, std::vector<Placed>& debris) {
    for (size_t i = 0; i < ragdolls.size(); ++i) {
        Placed& part = ragdolls[i];
        part.object->SetPosition(part.position);
        part.object->SetRotation(part.rotation);
        part.body->SetVelocity({i < 11 ? 2.0f : -2.0f, 6.0f, i < 11 ? -3.0f : 3.0f});
        part.body->SetAngularVelocity({0, 0, 0});
    }
    for (Placed& piece : debris) {
        piece.object->SetPosition(piece.position);
        piece.object->SetRotation(piece.rotation);
        piece.body->SetVelocity({engine.random.Range(-4.0f, 4.0f), engine.random.Range(2.0f, 6.0f),
                                 engine.random.Range(-4.0f, 4.0f)});
    }
}

struct GameLoad {
    Engine engine;
    std::vector<Placed> ball;
    std::vector<Placed> ragdolls;
    std::vector<Placed> debris;
    int steps = 0;

    explicit GameLoad(int solverIterations = PhysicsWorld::DefaultSolverIterations) {
        engine.random.Seed(1);
        engine.time.fixedDeltaTime = Step;
        engine.System<PhysicsWorld>().SetSolverIterations(solverIterations);
        // As the active ragdoll sets itself up: its bodies do not collide with each other.
        engine.System<PhysicsWorld>().SetLayersCollide(RagdollLayer, RagdollLayer, false);
        BuildCourt(engine, ball);
        BuildRagdoll(engine, {0, 1.2f, 5}, ragdolls);
        BuildRagdoll(engine, {0, 1.2f, -5}, ragdolls);
        BuildDebris(engine, debris);
        // Warm: every pair the load makes has been seen, every buffer has grown.
        for (int i = 0; i < 10 * RelaunchSteps; ++i) {
            StepOnce();
        }
    }
    void StepOnce() {
        if (steps++ % RelaunchSteps == 0) {
            Relaunch(engine, ragdolls, debris);
        }
        engine.Step(Step);
    }
};

// The sixteen hit-zone points of a character (racket wedge, body patch, dodge pairs), rays up 10 m.
void CastHitZones(PhysicsWorld& world, Vec3 root, float forward, int& hits,
                  uint32_t mask = PhysicsWorld::LayerBit(BallLayer)) {
    const float zone[16][2] = {{0, 1.1f},     {-0.2f, 1.1f}, {0.2f, 1.1f},    {0.4f, 0.9f},
                               {-0.4f, 0.9f}, {0.6f, 0.7f},  {-0.6f, 0.7f},   {0, -0.2f},
                               {0.35f, 0},    {-0.35f, 0},   {-0.15f, -0.1f}, {0.15f, -0.1f},
                               {1.0f, 0.4f},  {-1.0f, 0.4f}, {1.25f, 0.4f},   {-1.25f, 0.4f}};
    for (const auto& point : zone) {
        Vec3 origin = root + Vec3(point[0], 0, point[1] * forward);
        hits += world.Raycast(origin, {0, 1, 0}, 10.0f, mask) ? 1 : 0;
    }
}

void CastBoth(PhysicsWorld& world, int& hits, uint32_t mask = PhysicsWorld::LayerBit(BallLayer)) {
    CastHitZones(world, {0, 0, 8.4f}, -1.0f, hits, mask);
    CastHitZones(world, {0, 0, -0.1f}, 1.0f, hits, mask);
}

void Report(benchmark::State& state, uint64_t news, uint64_t bulletNews) {
    double iterations = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["allocs_per_iter"] = static_cast<double>(news) / iterations;
    state.counters["bullet_allocs_per_iter"] = static_cast<double>(bulletNews) / iterations;
}

// The argument: solver iterations, Bullet's 10 (the default) and the 6 of common engines.
void BM_PhysicsFixedStep(benchmark::State& state) {
    CountBulletAllocations();
    GameLoad load(static_cast<int>(state.range(0)));
    PhysicsWorld& world = load.engine.System<PhysicsWorld>();
    uint64_t news = Bench::AllocationCount();
    uint64_t bulletNews = bulletAllocations.load();
    for (auto _ : state) {
        load.StepOnce();
    }
    Report(state, Bench::AllocationCount() - news, bulletAllocations.load() - bulletNews);
    state.counters["bodies"] = static_cast<double>(world.BodyCount());
    state.counters["colliders"] = static_cast<double>(world.ColliderCount());
}
BENCHMARK(BM_PhysicsFixedStep)
    ->Arg(PhysicsWorld::DefaultSolverIterations)
    ->Arg(6)
    ->Unit(benchmark::kMicrosecond);

void BM_PhysicsRays32(benchmark::State& state) {
    CountBulletAllocations();
    GameLoad load;
    PhysicsWorld& world = load.engine.System<PhysicsWorld>();
    // The ball over the player's racket wedge, so some rays hit.
    load.ball[0].object->SetPosition({0, 1.0f, 7.3f});
    load.ball[0].body->SetVelocity({0, 0, 0});
    load.engine.Step(Step);
    int hits = 0;
    uint64_t news = Bench::AllocationCount();
    uint64_t bulletNews = bulletAllocations.load();
    for (auto _ : state) {
        CastBoth(world, hits);
    }
    benchmark::DoNotOptimize(hits);
    Report(state, Bench::AllocationCount() - news, bulletAllocations.load() - bulletNews);
    state.counters["hits_per_iter"] =
        static_cast<double>(hits) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_PhysicsRays32)->Unit(benchmark::kMicrosecond);

// The same thirty-two rays under a mask of few or many objects, tested one by one (a direct limit
// above the count) or through the broadphase (limit 0). Arguments: the layers, the limit.
enum class RayLayers { Ball, Debris, Ragdolls, All };
void BM_PhysicsMaskedRays(benchmark::State& state) {
    const uint32_t masks[] = {PhysicsWorld::LayerBit(BallLayer), PhysicsWorld::LayerBit(DebrisLayer),
                              PhysicsWorld::LayerBit(RagdollLayer), PhysicsWorld::AllLayers};
    uint32_t mask = masks[state.range(0)];
    GameLoad load;
    PhysicsWorld& world = load.engine.System<PhysicsWorld>();
    world.SetDirectRayLimit(static_cast<int>(state.range(1)));
    load.ball[0].object->SetPosition({0, 1.0f, 7.3f});
    load.ball[0].body->SetVelocity({0, 0, 0});
    load.engine.Step(Step);
    int hits = 0;
    for (auto _ : state) {
        CastBoth(world, hits, mask);
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hits_per_iter"] =
        static_cast<double>(hits) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_PhysicsMaskedRays)
    ->ArgsProduct({{static_cast<int>(RayLayers::Ball), static_cast<int>(RayLayers::Debris),
                    static_cast<int>(RayLayers::Ragdolls), static_cast<int>(RayLayers::All)},
                   {0, 1000}})
    ->Unit(benchmark::kMicrosecond);

// The target as one figure: a fixed step and both characters' rays.
void BM_PhysicsStepAndRays(benchmark::State& state) {
    CountBulletAllocations();
    GameLoad load(static_cast<int>(state.range(0)));
    PhysicsWorld& world = load.engine.System<PhysicsWorld>();
    int hits = 0;
    uint64_t news = Bench::AllocationCount();
    uint64_t bulletNews = bulletAllocations.load();
    for (auto _ : state) {
        load.StepOnce();
        CastBoth(world, hits);
    }
    benchmark::DoNotOptimize(hits);
    Report(state, Bench::AllocationCount() - news, bulletAllocations.load() - bulletNews);
}
BENCHMARK(BM_PhysicsStepAndRays)
    ->Arg(PhysicsWorld::DefaultSolverIterations)
    ->Arg(6)
    ->Unit(benchmark::kMicrosecond);

} // namespace
