/*
 * Maps each sprite shape to its enumerator's name as a string literal, so the returned view stays
 * valid for the whole run.
 */
#include "platform/ui/SpriteShape.h"

namespace Platform {

std::string_view SpriteShapeName(SpriteShape shape) {
    switch (shape) {
    case SpriteShape::White:
        return "White";
    case SpriteShape::RoundedRect:
        return "RoundedRect";
    case SpriteShape::Circle:
        return "Circle";
    case SpriteShape::Coin:
        return "Coin";
    case SpriteShape::Hand:
        return "Hand";
    case SpriteShape::Arrow:
        return "Arrow";
    case SpriteShape::Star:
        return "Star";
    case SpriteShape::Knob:
        return "Knob";
    }
    // Reached by a value outside the enumerators, such as a cast integer.
    return "?";
}

} // namespace Platform
