#pragma once
// The layout of a rectangle in its parent's, all at once: rect.Set({.anchorMin = {0.5f, 1}, ...}).
// The defaults are a 100 x 100 square at the parent's centre.

#include "platform/core/Math.h"

namespace Platform {

struct RectLayout {
    // Fractions of the parent rectangle, (0, 0) its bottom-left and (1, 1) its top-right corner.
    // Equal anchors pin a point; apart, they stretch the rectangle with the parent.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    // The rectangle's own origin as a fraction of its size: where it sits, turns and scales about.
    Vec2 pivot{0.5f, 0.5f};
    // The pivot's offset from the anchors' reference point, in canvas units.
    Vec2 anchoredPosition{0.0f};
    // Size beyond the span of the anchors: the whole size when the anchors meet.
    Vec2 sizeDelta{100.0f, 100.0f};
};

} // namespace Platform
