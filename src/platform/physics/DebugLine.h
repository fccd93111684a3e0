#pragma once
// A line segment for the renderer's debug overlay, in world space.

#include "platform/core/Math.h"

namespace Platform {

struct DebugLine {
    Vec3 from{0.0f};
    Vec3 to{0.0f};
    Vec3 color{1.0f}; // RGB, 0..1
};

} // namespace Platform
