/*
 * Resolves the bone anew for each contact and redelivers through the scene, dropping contacts
 * whose bone is unresolved or inactive.
 */
#include "platform/animation/RagdollBodyLink.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace Platform {

void RagdollBodyLink::OnContact(const Contact& contact) {
    Scene& scene = GetObject().GetScene();
    if (Object* target = scene.Resolve(bone); target && target->IsActiveInHierarchy()) {
        scene.DeliverContact(*target, contact);
    }
}

} // namespace Platform
