/*
 * Issues handles of slot index and generation, reusing freed slots through a stack of indexes.
 */
#include "platform/core/ObjectRegistry.h"

#include "platform/core/Assert.h"

namespace Platform {

ObjectRef ObjectRegistry::Add(Object* object) {
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    _slots[index].object = object;
    ++_live;
    return {index, _slots[index].generation};
}

void ObjectRegistry::Remove(ObjectRef ref) {
    // A stale or repeated removal stops here, so no index enters the free list twice.
    if (Resolve(ref) == nullptr) {
        return;
    }
    Slot& slot = _slots[ref.index];
    slot.object = nullptr;
    // A handle with generation 1 fails once the slot holds 2, even after a new object moves in.
    ++slot.generation;
    _free.push_back(ref.index);
    --_live;
}

ObjectRef ObjectRegistry::Renew(ObjectRef ref) {
    PLATFORM_ASSERT(Resolve(ref) != nullptr, "renewing a stale object handle");
    if (Resolve(ref) == nullptr) {
        return ref;
    }
    ++_slots[ref.index].generation;
    return {ref.index, _slots[ref.index].generation};
}

} // namespace Platform
