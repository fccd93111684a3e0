#pragma once
// A coloured, optionally shaped rectangle. The renderer multiplies the sprite's pixels by the colour.

#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteShape.h"

#include <cstdint>

namespace Platform {

enum class ImageType : uint8_t {
    Simple, // the sprite stretched over the rectangle
    Sliced, // nine-slice: the sprite's border corners kept at their size, the middle stretched
};

class Image final : public Graphic {
public:
    explicit Image(Vec4 colour = Vec4(1.0f), SpriteShape shape = SpriteShape::White)
        : Graphic(colour, true), sprite(shape) {}

    SpriteShape sprite;
    ImageType type = ImageType::Simple;
    // Sliced: sprite pixels per canvas unit of border, so 0.5 doubles the corners' size.
    float pixelsPerUnit = 1.0f;
};

} // namespace Platform
