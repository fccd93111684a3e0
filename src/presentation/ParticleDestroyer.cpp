/*
 * Hooks the particle system's stop notice and then puts the whole effect away, by despawning or
 * destroying it.
 */
#include "presentation/ParticleDestroyer.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/PoolManager.h"
#include "platform/core/Scene.h"
#include "platform/effects/ParticleSystem.h"

namespace Project::Scripts {

void ParticleDestroyer::OnCreate() {
    if (auto* particles = GetObject().GetComponent<Platform::ParticleSystem>()) {
        particles->onStopped = Platform::Callback::Of<&ParticleDestroyer::ParticlesStopped>(this);
    }
}

void ParticleDestroyer::ParticlesStopped() {
    Platform::Object& own = GetObject();
    // An effect flagged as a child but without a parent falls back to its own object.
    Platform::Object* effect = isChild && own.GetParent() != nullptr ? own.GetParent() : &own;
    Platform::Engine& engine = GetEngine();
    if (Platform::ObjectPool* pool = engine.Pools().Find("Particles")) {
        // Checked first because only an object that is out may be despawned.
        if (pool->IsSpawned(*effect)) {
            pool->Despawn(*effect);
            return;
        }
        // One of the pool's own that is not out: destroying it would leave the pool a dead entry.
        if (effect->IsChildOf(pool->Root())) {
            return;
        }
    }
    // Reached when there is no "Particles" pool or the effect lies outside it.
    engine.GetScene().Destroy(*effect);
}

} // namespace Project::Scripts
