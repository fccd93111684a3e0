/*
 * Runs a broken floor patch from recorded pose to despawn. Enabling only puts the tiles back;
 * Spawned() must follow, since it sets the material, starts the shrinking and schedules the
 * return.
 */
#include "ball/BrokenFloor.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/TweenEngine.h"
#include "platform/graphics/MeshRenderer.h"

namespace Project::Scripts {

void BrokenFloor::OnCreate() {
    _asBuilt.Record(GetObject());
}

void BrokenFloor::OnEnable() {
    _asBuilt.Restore();
}

void BrokenFloor::Spawned(std::shared_ptr<Platform::Material> floorMat) {
    for (Platform::MeshRenderer* tile : myTiles) {
        if (tile != nullptr) {
            tile->SetSharedMaterial(floorMat);
        }
    }
    Platform::Engine& engine = GetEngine();
    for (Platform::Object* tile : GetObject().Children()) {
        const float duration = engine.random.Range(0.2f, 0.3f);
        const float delay = engine.random.Range(ShrinkDelay, ShrinkDelay);
        engine.Tweens().Scale(*tile, 0.0f, duration).Delay(delay);
    }
    // The slowest tile finishes at 1.5 + 0.3 = 1.8 s, exactly LifeTime; a longer delay or tween
    // needs a longer LifeTime.
    Invoke<&BrokenFloor::DestroyMe>(LifeTime);
}

void BrokenFloor::DestroyMe() {
    PooledDebris::Return(GetObject());
}

} // namespace Project::Scripts
