#pragma once

#include <cstdint>

namespace Platform {

// Where text sits in its box: vertically top, middle or bottom, horizontally left, centre or right.
enum class TextAlignment : uint8_t {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
};

} // namespace Platform
