#pragma once
// A small gradient of RGBA keys over [0, 1], alpha included: colour over a particle's life, colour
// along a trail. Fixed capacity, like FloatCurve. Colours are float RGBA with straight alpha.

#include "platform/core/Math.h"
#include "platform/effects/KeyTable.h"

#include <cstddef>
#include <initializer_list>
#include <span>

namespace Platform {

class ColorGradient {
public:
    static constexpr size_t MaxKeys = KeyTable<Vec4>::MaxKeys;
    using Key = KeyTable<Vec4>::Key;

    // Empty: opaque white everywhere, so an unset gradient leaves what it multiplies alone.
    ColorGradient() = default;
    // Keys in any order; more than MaxKeys is a building mistake and the rest are dropped.
    ColorGradient(std::initializer_list<Key> keys) : _keys(keys) {}
    explicit ColorGradient(std::span<const Key> keys) : _keys(keys) {}

    // Linear between keys, the end colours held outside them.
    Vec4 Evaluate(float time) const;
    size_t KeyCount() const { return _keys.KeyCount(); }
    bool IsEmpty() const { return _keys.IsEmpty(); }

private:
    KeyTable<Vec4> _keys;
};

} // namespace Platform
