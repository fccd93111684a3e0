/*
 * Keeps a snapshot of a debris root's direct children so that one object can be broken again and
 * again. Record fills the list, Restore writes it back to the same objects, and Return ends a use
 * without touching the snapshot.
 */
#include "ball/PooledDebris.h"

#include "content/PoolNames.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/core/Scene.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/RigidBody.h"

namespace Project::Scripts {

void PooledDebris::Record(const Platform::Object& root) {
    // Recording again replaces the old list rather than adding to it.
    _pieces.clear();
    _pieces.reserve(root.ChildCount());
    for (Platform::Object* child : root.Children()) {
        auto* renderer = child->GetComponent<Platform::MeshRenderer>();
        // The object, renderer and body are plain pointers, so the children must outlive this
        // record; the material is shared and stays alive with it. Only material slot 0 is kept.
        _pieces.push_back({child, child->GetLocalPosition(), child->GetLocalRotation(),
                           child->GetLocalScale(), renderer,
                           renderer != nullptr ? renderer->SharedMaterial(0) : nullptr,
                           child->GetComponent<Platform::RigidBody>()});
    }
}

void PooledDebris::Restore() const {
    for (const Piece& piece : _pieces) {
        piece.object->SetLocalPosition(piece.position);
        piece.object->SetLocalRotation(piece.rotation);
        piece.object->SetLocalScale(piece.scale);
        if (piece.renderer != nullptr) {
            piece.renderer->SetSharedMaterial(piece.material, 0);
        }
        // Asleep or not, a body wakes as it enters the simulation; only its motion is left over.
        if (piece.body != nullptr) {
            piece.body->SetVelocity(Platform::Vec3(0.0f));
            piece.body->SetAngularVelocity(Platform::Vec3(0.0f));
        }
    }
}

void PooledDebris::Return(Platform::Object& root) {
    Platform::Engine& engine = root.GetEngine();
    Platform::ObjectPool* pool = engine.Pools().Find(PoolNames::Debris);
    // An object the pool does not count as spawned falls through to Destroy.
    if (pool != nullptr && pool->IsSpawned(root)) {
        pool->Despawn(root);
        return;
    }
    engine.GetScene().Destroy(root);
}

} // namespace Project::Scripts
