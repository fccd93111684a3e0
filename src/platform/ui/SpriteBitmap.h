#pragma once
// One generated sprite's pixels: RGBA, 8 bits a channel, straight (not premultiplied) alpha, row 0 at
// the top. Edges are anti-aliased.

#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

namespace Platform {

struct SpriteBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // Nine-slice borders in pixels (left, bottom, right, top): what a sliced image keeps unstretched.
    Vec4 border{0.0f};

    uint8_t Alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
    // RGBA, 0..1.
    Vec4 Pixel(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    }
};

} // namespace Platform
