#pragma once
// An axis-aligned rectangle in some 2D space of the UI (canvas units, y up).

#include "platform/core/Math.h"

namespace Platform {

struct Rect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    Vec2 Size() const { return max - min; }
    Vec2 Centre() const { return (min + max) * 0.5f; }
    // Edges included.
    bool Contains(Vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
};

} // namespace Platform
