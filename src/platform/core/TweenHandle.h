#pragma once
// Names one tween for as long as it runs. Slots are reused, so a handle carries the generation of
// its slot: once the tween completes or is killed the handle goes stale, and killing it is harmless.

#include <cstdint>

namespace Platform {

struct TweenHandle {
    static constexpr uint32_t NoIndex = 0xffffffffu;

    uint32_t index = NoIndex;
    uint32_t generation = 0;

    bool IsNone() const { return index == NoIndex; }
    friend bool operator==(TweenHandle, TweenHandle) = default;
};

} // namespace Platform
