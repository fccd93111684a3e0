/*
 * Runs a thrown bomb on two timers started at its creation: Drop hands the body to physics after
 * tossTime, and Explode ends it after fuseTime. With the defaults it is carried for 0.2 s and
 * falls or bounces for the other 2.3 s.
 */
#include "characters/IconBomb.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace Project::Scripts {

void IconBomb::OnCreate() {
    _myBody = GetObject().GetComponent<Platform::RigidBody>();
    _myCollider = GetObject().GetComponent<Platform::Collider>();
    // Kinematic while the toss tween carries it, so gravity does not pile up speed meanwhile.
    if (_myBody != nullptr) {
        _myBody->SetKinematic(true);
    }
    Invoke<&IconBomb::Drop>(tossTime);
    Invoke<&IconBomb::Explode>(fuseTime);
}

void IconBomb::Drop() {
    if (_myBody != nullptr && !_exploded) {
        _myBody->SetKinematic(false);
    }
}

void IconBomb::Explode() {
    _exploded = true;
    // Matters when the fuse is shorter than the toss: a pending Drop must not set the body moving
    // again.
    CancelInvoke<&IconBomb::Drop>();
    if (_myBody != nullptr) {
        _myBody->SetKinematic(true);
    }
    if (_myCollider != nullptr) {
        _myCollider->SetEnabled(false);
    }
    if (look != nullptr) {
        look->SetEnabled(false);
    }
    if (fuse != nullptr) {
        fuse->SetActive(false);
    }
    if (explosion != nullptr) {
        explosion->Play();
    } else {
        // Without particles nothing else would end the bomb, so it goes at once.
        GetObject().GetScene().Destroy(GetObject());
    }
}

} // namespace Project::Scripts
