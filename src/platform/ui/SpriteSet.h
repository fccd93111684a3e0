#pragma once
// Every generated sprite, rasterised on the CPU once (a few milliseconds), for the renderer to upload
// and for images to name by SpriteShape. Shapes are drawn from distance functions, so their edges get
// one pixel of anti-aliasing at any size. The white ones are meant to be tinted by the image colour;
// the coin, hand and knob carry their own shading, which the colour multiplies.

#include "platform/ui/SpriteBitmap.h"
#include "platform/ui/SpriteShape.h"

#include <array>

namespace Platform {

class SpriteSet {
public:
    static constexpr int DefaultSize = 128; // pixels a side; White is a small flat square

    explicit SpriteSet(int size = DefaultSize);

    const SpriteBitmap& Get(SpriteShape shape) const { return _bitmaps[static_cast<size_t>(shape)]; }

    static SpriteBitmap Generate(SpriteShape shape, int size = DefaultSize);

private:
    std::array<SpriteBitmap, SpriteShapeCount> _bitmaps;
};

} // namespace Platform
