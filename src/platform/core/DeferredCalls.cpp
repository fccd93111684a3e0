/*
 * Keeps deferred calls in a heap with the earliest at the front. Cancelling only marks an entry,
 * which stays until RunDue pops it or Clear empties the heap, so the pending count is kept apart
 * from the heap's size.
 */
#include "platform/core/DeferredCalls.h"

#include "platform/core/ObjectRegistry.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace Platform {

DeferredCalls::DeferredCalls(const ObjectRegistry& registry, const Time& time)
    : _registry(&registry), _time(&time) {
}

bool DeferredCalls::Later(const Entry& a, const Entry& b) {
    // Reversed on purpose: the standard heap functions put the greatest element first, so "later"
    // as "less" brings the earliest to the front.
    return a.due != b.due ? a.due > b.due : a.order > b.order;
}

void DeferredCalls::Schedule(Callback call, float delay) {
    if (!call) {
        return;
    }
    _heap.push_back(
        {_time->time + static_cast<double>(delay < 0.0f ? 0.0f : delay), _nextOrder++, call, false});
    std::push_heap(_heap.begin(), _heap.end(), &Later);
    ++_pending;
}

void DeferredCalls::Cancel(Callback call) {
    for (Entry& entry : _heap) {
        if (!entry.cancelled && entry.call.SameOperation(call)) {
            entry.cancelled = true;
            --_pending;
        }
    }
}

void DeferredCalls::CancelAllOf(const void* self) {
    for (Entry& entry : _heap) {
        if (!entry.cancelled && entry.call.Self() == self) {
            entry.cancelled = true;
            --_pending;
        }
    }
}

bool DeferredCalls::IsScheduled(Callback call) const {
    return std::any_of(_heap.begin(), _heap.end(), [&](const Entry& entry) {
        return !entry.cancelled && entry.call.SameOperation(call);
    });
}

void DeferredCalls::RunDue(double now) {
    // With a limit of 7, a call that reschedules itself with no delay gets order 7 and waits for
    // the next run instead of looping here forever.
    uint64_t limit = _nextOrder;
    while (!_heap.empty()) {
        const Entry& top = _heap.front();
        if (top.due > now || top.order >= limit) {
            break;
        }
        std::pop_heap(_heap.begin(), _heap.end(), &Later);
        // Copied out because the call may schedule others and reallocate the heap.
        Entry entry = _heap.back();
        _heap.pop_back();
        if (entry.cancelled) {
            continue;
        }
        --_pending;
        if (_registry->IsAlive(entry.call.Owner())) {
            entry.call();
        }
    }
}

void DeferredCalls::Clear() {
    _heap.clear();
    _pending = 0;
}

} // namespace Platform
