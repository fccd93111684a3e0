// Frames of pooled effects cycling (spawned, played, returned by their stop notice) with two trails
// moving: the time of a frame and its heap allocations once warm (the target is none).

#include "AllocationCounter.h"
#include "assets/EffectTemplates.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/TrailRenderer.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

using namespace Platform;

// Returns its effect to the pool when the particles are done, as the game's janitor does.
struct Returner final : Component {
    // The particle system is looked up at once and used without a check, so it must already be on
    // the same object when this component is added.
    void OnCreate() override {
        GetObject().GetComponent<ParticleSystem>()->onStopped = Callback::Of<&Returner::Stopped>(this);
    }
    // The name must match the pool created in BM_EffectsFrame.
    void Stopped() { GetEngine().Pools().Get("Particles").Despawn(GetObject()); }
};

// The builder is a template argument, so each instantiation is a plain function whose address
// AddItem can take, with nothing captured. Build runs first because Returner needs the particle
// system it makes.
template <Object& (*Build)(Scene&, Object&)>
Object& WithReturner(Scene& scene, Object& parent) {
    Object& effect = Build(scene, parent);
    effect.AddComponent<Returner>();
    return effect;
}

void BM_EffectsFrame(benchmark::State& state) {
    Engine engine;
    ObjectPool& pool = engine.Pools().CreatePool("Particles");
    // The sizes 16, 4 and 4 follow the spawn list below, which asks for four Dirt to one of each
    // other effect.
    pool.AddItem("Dirt", &WithReturner<Project::Scripts::BuildDirt>, 16);
    pool.AddItem("HitParticle", &WithReturner<Project::Scripts::BuildHitParticle>, 4);
    pool.AddItem("Explosion", &WithReturner<Project::Scripts::BuildExplosion>, 4);
    Scene& scene = engine.GetScene();
    Object* movers[2] = {&scene.CreateObject("bomb"), &scene.CreateObject("bomb2")};
    scene.Build([&] {
        for (Object* mover : movers) {
            Project::Scripts::BuildBombTrail(scene, *mover).GetComponent<TrailRenderer>()->time = 0.45f;
        }
    });

    const char* items[] = {"Dirt", "Dirt", "Dirt", "HitParticle", "Dirt", "Explosion"};
    int frame = 0;
    auto step = [&] {
        ++frame;
        // One spawn every sixth frame, a full round of the list in 36: frame 6 takes items[1],
        // frame 18 the HitParticle, frame 30 the Explosion, and frame 36 starts again at items[0].
        if (frame % 6 == 0) {
            Object* effect = pool.Spawn(items[(frame / 6) % 6], Vec3(0, 0.2f, 0), QuatIdentity());
            effect->GetComponent<ParticleSystem>()->Play();
        }
        float t = static_cast<float>(frame) / 60.0f;
        // The movers stay opposite each other across the origin: at frame 60 they are near (3.37,
        // 6.12) and (-3.37, -6.12) in x and z.
        movers[0]->SetPosition({4.0f * std::sin(t), 0.5f, 8.0f * std::cos(t * 0.7f)});
        movers[1]->SetPosition({-4.0f * std::sin(t), 0.5f, -8.0f * std::cos(t * 0.7f)});
        engine.Step(1.0f / 60.0f);
    };
    // Ten seconds of game time and 100 spawns, so that first-use growth falls before the count is
    // read.
    for (int i = 0; i < 600; ++i) {
        step();
    }
    // Must be read after the warm-up, as the counter also holds everything allocated while
    // building.
    uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        step();
    }
    uint64_t allocations = Bench::AllocationCount() - before;
    state.counters["spawned"] = static_cast<double>(pool.SpawnedCount());
    // An average over the timed frames: 12 allocations in 600 frames show as 0.02, so a rare one
    // still keeps the figure above zero.
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_EffectsFrame)->Unit(benchmark::kMicrosecond);

} // namespace
