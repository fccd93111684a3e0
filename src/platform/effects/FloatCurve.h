#pragma once
// A small piecewise-linear curve over [0, 1]: size over a particle's life, width along a trail.
// Fixed capacity, so a curve is a plain value that is cheap to copy and never allocates.

#include <array>
#include <cstddef>
#include <initializer_list>

namespace Platform {

class FloatCurve {
public:
    static constexpr size_t MaxKeys = 8;
    struct Key {
        float time; // 0..1
        float value;
    };

    // Empty: 1 everywhere, so an unset curve leaves what it multiplies alone.
    FloatCurve() = default;
    // Keys in any order; more than MaxKeys is a building mistake and the rest are dropped.
    FloatCurve(std::initializer_list<Key> keys);
    static FloatCurve Line(float from, float to) { return FloatCurve{{0.0f, from}, {1.0f, to}}; }

    // Linear between keys, the end values held outside them.
    float Evaluate(float time) const;
    size_t KeyCount() const { return _count; }
    bool IsEmpty() const { return _count == 0; }

private:
    std::array<Key, MaxKeys> _keys{};
    size_t _count = 0;
};

} // namespace Platform
