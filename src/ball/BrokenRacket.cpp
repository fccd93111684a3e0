#include "ball/BrokenRacket.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/TweenEngine.h"
#include "presentation/AudioController.h"

namespace Project::Scripts {

void BrokenRacket::OnEnable() {
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->PlaySingle(AudioController::Instance->racketBreakSfx, 0.5f, 1.0f);
    }
    Platform::Engine& engine = GetEngine();
    for (Platform::Object* piece : GetObject().Children()) {
        const float duration = engine.random.Range(0.2f, 0.3f);
        const float delay = engine.random.Range(1.0f, 1.2f);
        engine.Tweens().Scale(*piece, 0.0f, duration).Delay(delay);
    }
    Invoke<&BrokenRacket::DestroyMe>(LifeTime);
}

void BrokenRacket::DestroyMe() {
    GetObject().GetScene().Destroy(GetObject());
}

} // namespace Project::Scripts
