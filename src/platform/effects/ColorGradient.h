#pragma once
// A small gradient of RGBA keys over [0, 1], alpha included: colour over a particle's life, colour
// along a trail. Fixed capacity, like FloatCurve. Colours are float RGBA with straight alpha.

#include "platform/core/Math.h"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace Platform {

class ColorGradient {
public:
    static constexpr size_t MaxKeys = 8;
    struct Key {
        float time; // 0..1
        Vec4 color;
    };

    // Empty: opaque white everywhere, so an unset gradient leaves what it multiplies alone.
    ColorGradient() = default;
    // Keys in any order; more than MaxKeys is a building mistake and the rest are dropped.
    ColorGradient(std::initializer_list<Key> keys);

    // Linear between keys, the end colours held outside them.
    Vec4 Evaluate(float time) const;
    size_t KeyCount() const { return _count; }
    bool IsEmpty() const { return _count == 0; }

private:
    std::array<Key, MaxKeys> _keys{};
    size_t _count = 0;
};

} // namespace Platform
