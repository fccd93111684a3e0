/*
 * Reduces Bullet's contact points to one touch per collider pair, finds the pairs that were not
 * touching a step earlier, and queues a begin event for each. Gather runs after a step: it
 * collects and merges the touches, compares their sorted keys with the previous ones and then
 * replaces those. Dispatch later delivers the queue and empties it, so events pile up over several
 * Gathers until it is called.
 */
#include "platform/physics/bullet/ContactTracker.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/bullet/PhysicsLink.h"

#include <algorithm>

namespace Platform {

namespace {
// The first id fills the high 32 bits, so ids 2 and 5 give 2 * 2^32 + 5. Callers pass the lower id
// first, or one pair would have two keys.
uint64_t PairKey(uint32_t a, uint32_t b) {
    return (static_cast<uint64_t>(a) << 32) | b;
}
} // namespace

void ContactTracker::Reserve(size_t pairs) {
    _touches.reserve(pairs);
    _previous.reserve(pairs);
    _keys.reserve(pairs);
    _begins.reserve(pairs);
}

void ContactTracker::Gather(btDispatcher& dispatcher,
                            const btAlignedObjectArray<btPersistentManifold*>& predictive) {
    _touches.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        Collect(*dispatcher.getManifoldByIndexInternal(i));
    }
    for (int i = 0; i < predictive.size(); ++i) {
        Collect(*predictive[i]);
    }
    MergeTouches();

    // Both key lists are sorted, so one forward pass finds the new pairs. With previous keys {3,
    // 7} and touches {3, 5}, 3 is skipped as old, while 5 stops at 7 and is queued.
    _keys.clear();
    size_t old = 0;
    for (const Touch& touch : _touches) {
        _keys.push_back(touch.key);
        while (old < _previous.size() && _previous[old] < touch.key) {
            ++old;
        }
        if (old < _previous.size() && _previous[old] == touch.key) {
            continue;
        }
        bool trigger = touch.a->IsTrigger() || touch.b->IsTrigger();
        Begin begin;
        // The event holds object references, not pointers, because the objects may be gone by
        // delivery; `other` stays null until then.
        begin.a = touch.a->GetObjectRef();
        begin.b = touch.b->GetObjectRef();
        begin.forA =
            Contact{nullptr, touch.pointOnA, touch.normalTowardA, trigger ? 0.0f : touch.impulse, trigger};
        begin.forB =
            Contact{nullptr, touch.pointOnB, -touch.normalTowardA, trigger ? 0.0f : touch.impulse, trigger};
        _begins.push_back(begin);
    }
    // The keys of this step become the previous ones, and the old buffer is kept for the next
    // Gather.
    _previous.swap(_keys);
}

void ContactTracker::Collect(const btPersistentManifold& manifold) {
    int points = manifold.getNumContacts();
    if (points == 0) {
        return;
    }
    const btCollisionObject& object0 = *manifold.getBody0();
    const btCollisionObject& object1 = *manifold.getBody1();
    for (int p = 0; p < points; ++p) {
        const btManifoldPoint& point = manifold.getContactPoint(p);
        Collider* collider0 = ColliderOf(object0, point.m_index0);
        Collider* collider1 = ColliderOf(object1, point.m_index1);
        if (!collider0 || !collider1 || collider0 == collider1) {
            continue;
        }
        // Ordering by id makes the pair independent of Bullet's body order. The points trade
        // places and the normal flips along with it, so it still points toward `a`.
        bool swapped = collider1->GetId() < collider0->GetId();
        Touch touch;
        touch.a = swapped ? collider1 : collider0;
        touch.b = swapped ? collider0 : collider1;
        touch.key = PairKey(touch.a->GetId(), touch.b->GetId());
        // Bullet's normal points from body 1 toward body 0.
        Vec3 normal = FromBullet(point.m_normalWorldOnB);
        touch.pointOnA = FromBullet(swapped ? point.getPositionWorldOnB() : point.getPositionWorldOnA());
        touch.pointOnB = FromBullet(swapped ? point.getPositionWorldOnA() : point.getPositionWorldOnB());
        touch.normalTowardA = swapped ? -normal : normal;
        touch.distance = point.getDistance();
        touch.impulse = point.getAppliedImpulse();
        // Points of one pair often come in a row and are folded here. The smallest distance, hence
        // the deepest point, supplies the geometry while impulses add up: -0.01 with impulse 2 and
        // -0.03 with impulse 3 leave -0.03 with impulse 5.
        if (!_touches.empty() && _touches.back().key == touch.key) {
            Touch& last = _touches.back();
            float impulse = last.impulse + touch.impulse;
            if (touch.distance < last.distance) {
                last = touch;
            }
            last.impulse = impulse;
            continue;
        }
        _touches.push_back(touch);
    }
}

// Folds what Collect could not, as a pair may be spread over several manifolds or alternate with
// others in one. Sorting brings equal keys together and also gives Gather the order its pass
// relies on. Compaction is in place: `kept` never overtakes `i`.
void ContactTracker::MergeTouches() {
    std::sort(_touches.begin(), _touches.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    size_t kept = 0;
    for (size_t i = 0; i < _touches.size(); ++i) {
        if (kept > 0 && _touches[kept - 1].key == _touches[i].key) {
            Touch& last = _touches[kept - 1];
            float impulse = last.impulse + _touches[i].impulse;
            if (_touches[i].distance < last.distance) {
                last = _touches[i];
            }
            last.impulse = impulse;
            continue;
        }
        _touches[kept++] = _touches[i];
    }
    _touches.resize(kept);
}

void ContactTracker::Dispatch(Scene& scene) {
    // Handlers may destroy objects or even clear the scene; every object is looked up afresh.
    for (size_t i = 0; i < _begins.size(); ++i) {
        // A copy, so that the event survives if `_begins` changes during a handler; the index loop
        // then simply sees the new size.
        Begin begin = _begins[i];
        Object* a = scene.Resolve(begin.a);
        Object* b = scene.Resolve(begin.b);
        if (!a || !b || a->IsDestroyed() || b->IsDestroyed()) {
            continue;
        }
        if (a->IsActiveInHierarchy()) {
            begin.forA.other = b;
            scene.DeliverContact(*a, begin.forA);
        }
        // The first handler may have destroyed either object, so both pointers are stale until
        // resolved again.
        a = scene.Resolve(begin.a);
        b = scene.Resolve(begin.b);
        if (!a || !b || a->IsDestroyed() || b->IsDestroyed()) {
            continue;
        }
        if (b->IsActiveInHierarchy()) {
            begin.forB.other = a;
            scene.DeliverContact(*b, begin.forB);
        }
    }
    _begins.clear();
}

// Forgetting the previous keys too means that pairs still touching count as new at the next
// Gather.
void ContactTracker::Clear() {
    _touches.clear();
    _previous.clear();
    _keys.clear();
    _begins.clear();
}

} // namespace Platform
