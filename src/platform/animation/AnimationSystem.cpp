/*
 * Keeps lists of the enabled animators, ragdolls and skeletons and runs them in a fixed order in
 * OnAnimate, ending with DispatchEvents, so receivers may add or remove entries without disturbing
 * those loops. Advancing animators call Queue, which fills _pending; DispatchEvents swaps that
 * list with _dispatching and walks the swapped one. An unviewed pass walks _advancing, a cached
 * subset of _animators. Add, Remove, SetViewed and NoteCulling mark the subset stale, and
 * RefreshAdvancing rebuilds it on the next unviewed pass.
 */
#include "platform/animation/AnimationSystem.h"

#include "platform/animation/ActiveRagdoll.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Skeleton.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

#include <algorithm>

namespace Platform {

AnimationSystem::AnimationSystem(Engine& engine) : _engine(&engine) {
    // Both buffers get room because the swap in DispatchEvents makes each the collecting one in
    // turn.
    _pending.reserve(32);
    _dispatching.reserve(32);
}

template <class T>
void AnimationSystem::Insert(std::vector<T*>& list, T* item) {
    // Adding an item twice keeps one entry, so nothing advances twice in a pass.
    if (std::find(list.begin(), list.end(), item) == list.end()) {
        list.push_back(item);
    }
}

template <class T>
void AnimationSystem::Erase(std::vector<T*>& list, T* item) {
    // An absent item is ignored, so an animator may be removed on disable and again by its
    // destructor. The rest keep their order.
    auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end()) {
        list.erase(found);
    }
}

void AnimationSystem::Add(Animator& animator) {
    Insert(_animators, &animator);
    _advancingStale = true;
}
void AnimationSystem::Remove(Animator& animator) {
    Erase(_animators, &animator);
    _advancingStale = true;
}
void AnimationSystem::Add(ActiveRagdoll& ragdoll) {
    Insert(_ragdolls, &ragdoll);
}
void AnimationSystem::Remove(ActiveRagdoll& ragdoll) {
    Erase(_ragdolls, &ragdoll);
}
void AnimationSystem::Add(Skeleton& skeleton) {
    Insert(_skeletons, &skeleton);
}
void AnimationSystem::Remove(Skeleton& skeleton) {
    Erase(_skeletons, &skeleton);
}

void AnimationSystem::Reserve(size_t animators, size_t ragdolls, size_t skeletons) {
    _animators.reserve(animators);
    _advancing.reserve(animators);
    _ragdolls.reserve(ragdolls);
    _skeletons.reserve(skeletons);
}

void AnimationSystem::SetViewed(bool viewed) {
    if (viewed && !_viewed) {
        // Attachments stood still meanwhile: the first pass seen puts them all where they belong.
        for (Skeleton* skeleton : _skeletons) {
            skeleton->_knownModel = nullptr;
        }
    }
    _viewed = viewed;
    _advancingStale = true;
}

void AnimationSystem::RefreshAdvancing() {
    _advancing.clear();
    if (_advancing.capacity() < _animators.size()) {
        // Takes the capacity of _animators, not its size, so animators added within that room
        // cause no further allocation here.
        _advancing.reserve(_animators.capacity());
    }
    for (Animator* animator : _animators) {
        if (!animator->CanBeCulled()) {
            _advancing.push_back(animator);
        }
    }
    _advancingStale = false;
}

void AnimationSystem::OnAnimate(float deltaTime) {
    if (_viewed) {
        for (Animator* animator : _animators) {
            animator->Advance(deltaTime);
        }
    } else {
        // A culled animator does nothing unviewed, so the crowd's are never visited.
        if (_advancingStale) {
            RefreshAdvancing();
        }
        for (Animator* animator : _advancing) {
            animator->Advance(deltaTime);
        }
    }
    for (ActiveRagdoll* ragdoll : _ragdolls) {
        ragdoll->ShowPose();
    }
    if (_viewed) {
        for (Skeleton* skeleton : _skeletons) {
            skeleton->UpdateAttachments();
            skeleton->_knownModel = nullptr;
        }
    } else {
        // Only a picture shows where attachments are; a ragdoll's note of its poses is this pass's.
        for (ActiveRagdoll* ragdoll : _ragdolls) {
            if (Skeleton* bones = ragdoll->GetSkeleton()) {
                bones->_knownModel = nullptr;
            }
        }
    }
    DispatchEvents();
}

void AnimationSystem::Queue(const AnimationEventReceiver& receiver, const AnimationEvent& event,
                            std::shared_ptr<const AnimatorController> keepAlive) {
    // The receiver is copied, so events already queued still go to the receiver set when they
    // fired.
    _pending.push_back({receiver, &event, std::move(keepAlive)});
}

void AnimationSystem::DispatchEvents() {
    // Swapped out first: a receiver that advances an animator by hand queues into a fresh list.
    std::swap(_pending, _dispatching);
    Scene& scene = _engine->GetScene();
    for (const Pending& pending : _dispatching) {
        // Resolved anew for each event, since an earlier receiver in this batch may have destroyed
        // the owner. An owner of none skips the check and is called regardless.
        const ObjectRef owner = pending.receiver.owner;
        if (!owner.IsNone()) {
            Object* object = scene.Resolve(owner);
            if (!object || object->IsDestroyed()) {
                continue;
            }
        }
        pending.receiver(*pending.event);
    }
    // Releases the controllers held for these events but keeps the buffer's capacity for the next
    // swap.
    _dispatching.clear();
}

} // namespace Platform
