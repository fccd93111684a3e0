#pragma once
// A small piecewise-linear curve over [0, 1]: size over a particle's life, width along a trail.
// Fixed capacity, so a curve is a plain value that is cheap to copy and never allocates.

#include "platform/effects/KeyTable.h"

#include <cstddef>
#include <initializer_list>
#include <span>

namespace Platform {

class FloatCurve {
public:
    static constexpr size_t MaxKeys = KeyTable<float>::MaxKeys;
    using Key = KeyTable<float>::Key;

    // Empty: 1 everywhere, so an unset curve leaves what it multiplies alone.
    FloatCurve() = default;
    // Keys in any order; more than MaxKeys is a building mistake and the rest are dropped.
    FloatCurve(std::initializer_list<Key> keys) : _keys(keys) {}
    explicit FloatCurve(std::span<const Key> keys) : _keys(keys) {}
    static FloatCurve Line(float from, float to) { return FloatCurve{{0.0f, from}, {1.0f, to}}; }

    // Linear between keys, the end values held outside them.
    float Evaluate(float time) const;
    size_t KeyCount() const { return _keys.KeyCount(); }
    bool IsEmpty() const { return _keys.IsEmpty(); }

private:
    KeyTable<float> _keys;
};

} // namespace Platform
