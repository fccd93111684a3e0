/*
 * Gives a pooled prompt its full size whenever it is enabled, and on request shrinks it and then
 * despawns it.
 */
#include "presentation/DragTut.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/core/TweenEngine.h"

namespace Project::Scripts {

void DragTut::OnEnable() {
    GetObject().SetLocalScale(Platform::Vec3(ShownScale));
}

void DragTut::ScaleDown() {
    Platform::Object& object = GetObject();
    Platform::TweenEngine& tweens = GetEngine().Tweens();
    // A repeated call drops the running shrink with its completion, so Destroy runs once.
    tweens.KillByKey(&object);
    tweens.Scale(object, 0.0f, ScaleTime).OnComplete(Platform::Callback::Of<&DragTut::Destroy>(this));
}

void DragTut::Destroy() {
    GetEngine().Pools().Get("Generic").Despawn(GetObject());
}

} // namespace Project::Scripts
