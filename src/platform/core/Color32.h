#pragma once
// An 8-bit RGBA colour, as authored records and tables give them.

#include "platform/core/Math.h"

#include <cstdint>

namespace Platform {

struct Color32 {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    Vec4 ToVec4() const { return Vec4(r, g, b, a) / 255.0f; }
    friend bool operator==(Color32, Color32) = default;
};

} // namespace Platform
