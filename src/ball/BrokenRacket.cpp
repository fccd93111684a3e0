/*
 * Plays out a shattered racket from enabling alone: the pieces are restored, the sound plays, and
 * the shrinking and the return are scheduled. The frame's colour comes separately, through
 * SetFrameMaterial().
 */
#include "ball/BrokenRacket.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/TweenEngine.h"
#include "platform/graphics/MeshRenderer.h"
#include "presentation/AudioController.h"

namespace Project::Scripts {

void BrokenRacket::OnCreate() {
    _asBuilt.Record(GetObject());
}

void BrokenRacket::OnEnable() {
    // Out of the pool again, the root's hooks come first: its pieces are still out of the simulation.
    _asBuilt.Restore();
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->PlaySingle(AudioController::Instance->racketBreakSfx, 0.5f, 1.0f);
    }
    Platform::Engine& engine = GetEngine();
    for (Platform::Object* piece : GetObject().Children()) {
        const float duration = engine.random.Range(0.2f, 0.3f);
        // The latest piece ends at 1.2 + 0.3 = 1.5 s, which is LifeTime, so these ranges and that
        // constant must change together.
        const float delay = engine.random.Range(1.0f, 1.2f);
        engine.Tweens().Scale(*piece, 0.0f, duration).Delay(delay);
    }
    Invoke<&BrokenRacket::DestroyMe>(LifeTime);
}

// Call it after the object is enabled: Restore() in OnEnable() puts the built material back and
// would overwrite this one.
void BrokenRacket::SetFrameMaterial(const std::shared_ptr<Platform::Material>& frameMat) {
    for (Platform::MeshRenderer* piece : myFrame) {
        if (piece != nullptr) {
            piece->SetSharedMaterial(frameMat);
        }
    }
}

void BrokenRacket::DestroyMe() {
    PooledDebris::Return(GetObject());
}

} // namespace Project::Scripts
