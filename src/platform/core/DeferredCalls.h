#pragma once
// Calls of an object's own operations after a delay in scaled time. Calls due at the same moment
// run in the order they were scheduled; the level set-up depends on it. A min-heap on (due, order)
// with lazy cancellation: no allocation once its storage has grown to the game's load.

#include "platform/core/Callback.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

class ObjectRegistry;
struct Time;

class DeferredCalls {
public:
    DeferredCalls(const ObjectRegistry& registry, const Time& time);

    void Schedule(Callback call, float delay);
    // Cancels every pending call of this operation on this object.
    void Cancel(Callback call);
    void CancelAllOf(const void* self);
    bool IsScheduled(Callback call) const;
    // Runs the calls due at or before now that were scheduled before this run began.
    void RunDue(double now);
    size_t PendingCount() const { return _pending; }
    void Clear();
    void Reserve(size_t count) { _heap.reserve(count); }

private:
    struct Entry {
        double due;
        uint64_t order;
        Callback call;
        bool cancelled;
    };
    static bool Later(const Entry& a, const Entry& b);

    const ObjectRegistry* _registry;
    const Time* _time;
    std::vector<Entry> _heap;
    uint64_t _nextOrder = 0;
    size_t _pending = 0;
};

} // namespace Platform
