#pragma once
// Up to eight keys over [0, 1], kept sorted by time, and the piecewise reading between them that
// FloatCurve and ColorGradient share. Fixed capacity, so a table is a plain value that is cheap to
// copy and never allocates.

#include "platform/core/Assert.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>

namespace Platform {

template <class Value>
class KeyTable {
public:
    static constexpr size_t MaxKeys = 8;

    struct Key {
        float time; // 0..1
        Value value;
    };

    KeyTable() = default;
    // Keys in any order; more than MaxKeys is a building mistake and the rest are dropped.
    KeyTable(std::initializer_list<Key> keys) : KeyTable(std::span<const Key>(keys.begin(), keys.size())) {}
    explicit KeyTable(std::span<const Key> keys) {
        PLATFORM_ASSERT(keys.size() <= MaxKeys, "a curve or gradient holds at most eight keys");
        for (const Key& key : keys) {
            if (_count == MaxKeys) {
                break;
            }
            size_t at = _count++;
            while (at > 0 && _keys[at - 1].time > key.time) {
                _keys[at] = _keys[at - 1];
                --at;
            }
            _keys[at] = key;
        }
    }

    // Mixed between the keys around the time, the end values held outside them; `empty` without keys.
    template <class Mix>
    Value Evaluate(float time, const Value& empty, Mix mix) const {
        if (_count == 0) {
            return empty;
        }
        if (time <= _keys[0].time) {
            return _keys[0].value;
        }
        for (size_t i = 1; i < _count; ++i) {
            if (time <= _keys[i].time) {
                const Key& a = _keys[i - 1];
                const Key& b = _keys[i];
                float span = b.time - a.time;
                return mix(a.value, b.value, span > 0.0f ? (time - a.time) / span : 1.0f);
            }
        }
        return _keys[_count - 1].value;
    }

    size_t KeyCount() const { return _count; }
    bool IsEmpty() const { return _count == 0; }

private:
    std::array<Key, MaxKeys> _keys{};
    size_t _count = 0;
};

} // namespace Platform
