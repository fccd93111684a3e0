#pragma once
// A handle to a scene object that carries a generation count: it goes stale when the object is
// destroyed or goes back to its pool, so that late tweens and deferred calls do nothing.

#include <cstdint>

namespace Platform {

struct ObjectRef {
    static constexpr uint32_t NoIndex = 0xffffffffu;

    uint32_t index = NoIndex;
    uint32_t generation = 0;

    bool IsNone() const { return index == NoIndex; }
    friend bool operator==(ObjectRef, ObjectRef) = default;
};

} // namespace Platform
