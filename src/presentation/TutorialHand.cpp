/*
 * Pops a pooled prompt in each time it is enabled, and on request shrinks it and then despawns it.
 */
#include "presentation/TutorialHand.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/core/TweenEngine.h"

namespace Project::Scripts {

void TutorialHand::OnEnable() {
    Platform::Object& object = GetObject();
    object.SetLocalScale(Platform::Vec3(0.0f));
    GetEngine().Tweens().Scale(object, ShownScale, ScaleTime);
}

void TutorialHand::ScaleDown() {
    Platform::Object& object = GetObject();
    Platform::TweenEngine& tweens = GetEngine().Tweens();
    // Ends a pop-in still under way, which would otherwise drive the same scale as the shrink.
    tweens.KillByKey(&object);
    tweens.Scale(object, 0.0f, ScaleTime).OnComplete(Platform::Callback::Of<&TutorialHand::Destroy>(this));
}

void TutorialHand::Destroy() {
    GetEngine().Pools().Get("Generic").Despawn(GetObject());
}

} // namespace Project::Scripts
