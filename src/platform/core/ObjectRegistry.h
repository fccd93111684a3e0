#pragma once
// Slots of live objects with generation counts, so that handles can be checked in O(1).

#include "platform/core/ObjectRef.h"

#include <cstddef>
#include <vector>

namespace Platform {

class Object;

class ObjectRegistry {
public:
    ObjectRef Add(Object* object);
    void Remove(ObjectRef ref);
    // The object stays, but every handle given out so far goes stale (an object back in its pool).
    ObjectRef Renew(ObjectRef ref);

    Object* Resolve(ObjectRef ref) const {
        if (ref.index >= _slots.size()) {
            return nullptr;
        }
        const Slot& slot = _slots[ref.index];
        return slot.generation == ref.generation ? slot.object : nullptr;
    }
    // A none handle names no object and is always alive: callbacks of plain functions.
    bool IsAlive(ObjectRef ref) const { return ref.IsNone() || Resolve(ref) != nullptr; }
    size_t LiveCount() const { return _live; }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> _slots;
    std::vector<uint32_t> _free;
    size_t _live = 0;
};

} // namespace Platform
