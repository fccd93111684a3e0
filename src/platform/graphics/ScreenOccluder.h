#pragma once
// For the renderer: a solid box as the camera sees it, to skip drawing what lies wholly
// behind it. Of the box's face toward the camera, projected, it keeps an upright rectangle that lies
// inside, and of the whole box its far depth: whatever projects inside that rectangle and lies beyond
// that depth is covered at every pixel, so leaving it out changes no pixel.

#include "platform/core/Math.h"
#include "platform/graphics/Bounds.h"

namespace Platform {

class ScreenOccluder {
public:
    // `local` is the box in its own frame, `model` places it. False when no face of the box turns
    // to the camera wholly in front of it, or the face is too slanted to hold a rectangle.
    bool Set(const Bounds& local, const Mat4& model, const Mat4& viewProjection, Vec3 cameraPosition,
             Vec3 cameraForward);
    // Whether a box in its own frame, so placed, lies wholly behind; false before a successful Set.
    bool Hides(const Bounds& local, const Mat4& model, const Mat4& viewProjection, Vec3 cameraPosition,
               Vec3 cameraForward) const;

private:
    bool _set = false;
    Vec2 _low{0.0f}; // the rectangle, in normalised device coordinates
    Vec2 _high{0.0f};
    float _farDepth = 0.0f; // along the camera's forward
};

} // namespace Platform
