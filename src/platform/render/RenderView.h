#pragma once
// Internal to the renderer: what every pass of one frame needs to know of the camera and the
// light, worked out once by the Renderer.

#include "platform/core/Math.h"

namespace Platform {

class PoseSnapshot;

struct RenderView {
    // Whether a ball of the world touches what the camera sees.
    bool Sees(Vec3 centre, float radius) const {
        for (const Vec4& plane : frustum) {
            if (glm::dot(Vec3(plane), centre) + plane.w < -radius) {
                return false;
            }
        }
        return true;
    }

    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Mat4 viewProjection{1.0f};
    Vec3 cameraPosition{0.0f};
    Vec3 cameraRight{1.0f, 0.0f, 0.0f}; // world directions of the screen's right and up
    Vec3 cameraUp{0.0f, 1.0f, 0.0f};
    Vec3 cameraForward{0.0f, 0.0f, 1.0f};
    Vec3 toSun{0.0f, 1.0f, 0.0f};
    Vec3 sunColor{1.0f};
    Vec3 skyColor{0.6f};
    Vec3 groundColor{0.35f};
    float shadowStrength = 0.45f;
    float groundHeight = 0.0f;
    Vec4 frustum[6]{}; // inward planes (normal, distance) of what the camera sees
    float aspect = 1.0f;
    int viewportWidth = 1; // pixels of the letter-boxed picture
    int viewportHeight = 1;
    // Where this frame draws each object: between the last two fixed steps. Never null.
    const PoseSnapshot* poses = nullptr;
};

} // namespace Platform
