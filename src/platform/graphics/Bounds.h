#pragma once
// An axis-aligned box, in whatever frame its owner says (a mesh's local frame, or the world).

#include "platform/core/Math.h"

namespace Platform {

struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};

    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
    // The box that holds this one after the transform.
    Bounds Transformed(const Mat4& transform) const;
};

} // namespace Platform
