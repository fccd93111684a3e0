#pragma once
// The animation phase of the frame (after every OnFrame, before deferred calls and tweens): every
// enabled animator advances and poses its skeleton, then every active ragdoll takes the animated
// pose as its target and shows its blend of animated and simulated, then attachments follow their
// bones, and last the events collected on the way are handed to their receivers, in the order they
// fired. No game code runs inside the pass itself.
//
// Unviewed (a headless run), what only a picture shows stands still: animators that may be culled
// are not even visited, and attachments (hats, hair) stay where they were.

#include "platform/animation/AnimationEventTable.h"
#include "platform/core/EngineSystem.h"

#include <memory>
#include <vector>

namespace Platform {

class ActiveRagdoll;
class AnimatorController;
class Animator;
class Engine;
class Skeleton;

class AnimationSystem final : public EngineSystem {
public:
    static constexpr SystemOrder Order = SystemOrder::Animation;

    explicit AnimationSystem(Engine& engine);

    void OnAnimate(float deltaTime) override;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Add(ActiveRagdoll& ragdoll);
    void Remove(ActiveRagdoll& ragdoll);
    void Add(Skeleton& skeleton);
    void Remove(Skeleton& skeleton);
    // Room for this many of each enabled at once, so enabling them never allocates.
    void Reserve(size_t animators, size_t ragdolls, size_t skeletons);

    // An event that fired; delivered by DispatchEvents. The controller is held so that the event's
    // name outlives a receiver that swaps controllers while events are being handed out.
    void Queue(const AnimationEventReceiver& receiver, const AnimationEvent& event,
               std::shared_ptr<const AnimatorController> keepAlive);
    void DispatchEvents();
    size_t PendingEventCount() const { return _pending.size(); }

    // Whether anything shows this scene. Viewed until told otherwise. Which animators may be culled
    // is read again on every add and remove, every change of an event receiver, and here.
    void SetViewed(bool viewed);
    bool IsViewed() const { return _viewed; }
    // An animator's event receiver changed: whether it may be culled is read again.
    void NoteCulling() { _advancingStale = true; }

    const std::vector<Animator*>& Animators() const { return _animators; }
    const std::vector<ActiveRagdoll*>& Ragdolls() const { return _ragdolls; }

private:
    struct Pending {
        AnimationEventReceiver receiver;
        const AnimationEvent* event;
        std::shared_ptr<const AnimatorController> keepAlive;
    };

    template <class T>
    static void Insert(std::vector<T*>& list, T* item);
    template <class T>
    static void Erase(std::vector<T*>& list, T* item);
    void RefreshAdvancing();

    Engine* _engine;
    std::vector<Animator*> _animators;
    std::vector<Animator*> _advancing; // unviewed: the animators that cannot be culled, in order
    std::vector<ActiveRagdoll*> _ragdolls;
    std::vector<Skeleton*> _skeletons;
    std::vector<Pending> _pending;
    std::vector<Pending> _dispatching;
    bool _viewed = true;
    bool _advancingStale = true;
};

} // namespace Platform
