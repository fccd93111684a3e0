#pragma once
// The generated sprites: each is a bitmap made at start-up (SpriteSet), no asset files.

#include <cstdint>
#include <string_view>

namespace Platform {

enum class SpriteShape : uint8_t {
    White,       // plain opaque white: a flat colour when tinted
    RoundedRect, // white, rounded corners; meant to be drawn sliced
    Circle,      // white disc
    Coin,        // a gold coin, in its own colours
    Hand,        // a white hand with a dark outline, index finger up, for tap prompts
    Arrow,       // white, pointing up (+y)
    Star,        // white five-pointed star, one point up
    Knob,        // a white toggle knob with a soft shadow
};

inline constexpr int SpriteShapeCount = 8;

std::string_view SpriteShapeName(SpriteShape shape);

} // namespace Platform
