/*
 * Turns an object's pose and the lens settings into view and projection matrices, and maps between
 * world and viewport. The projection and both mappings take their field from VerticalFieldOfView,
 * so they agree at every aspect. Enabling enters the camera in GraphicsWorld, where Main looks it
 * up.
 */
#include "platform/graphics/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/graphics/GraphicsWorld.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace Platform {

Camera::~Camera() {
    if (_world) {
        _world->Remove(*this);
    }
}

Camera* Camera::Main(Engine& engine) {
    return engine.System<GraphicsWorld>().MainCamera();
}

Mat4 Camera::ViewMatrix() const {
    const Object& object = GetObject();
    return ViewMatrix(object.GetPosition(), object.GetRotation());
}

Mat4 Camera::ViewMatrix(Vec3 position, Quat rotation) {
    // World to the camera's own frame (x right, y up, z forward: left-handed), then z flipped so
    // that forward becomes GL's -z. Scale is left out: a camera's scale does not zoom.
    Mat4 cameraToWorld = ComposeTrs(position, rotation, Vec3(1.0f));
    Mat4 flip = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));
    return flip * glm::inverse(cameraToWorld);
}

float Camera::VerticalFieldOfView(float aspect) const {
    if (aspect <= 0.0f || aspect >= referenceAspect) {
        return fieldOfView;
    }
    // Half the width seen at distance 1, held fixed as the view narrows: 60 degrees at 9:16 gives
    // 0.325, so an aspect of 0.45 opens to about 71.6 degrees.
    float halfWidth = std::tan(glm::radians(fieldOfView) * 0.5f) * referenceAspect;
    return glm::degrees(2.0f * std::atan(halfWidth / aspect));
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(VerticalFieldOfView(aspect)), aspect > 0.0f ? aspect : 1.0f,
                            nearClip, farClip);
}

Vec3 Camera::WorldToViewport(Vec3 world, float aspect) const {
    Vec4 eye = ViewMatrix() * Vec4(world, 1.0f);
    Vec4 clip = ProjectionMatrix(aspect) * eye;
    // Keeps the division finite for a point level with the eye. Behind it w is negative and x and
    // y come out mirrored, so check z first.
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {0.5f + 0.5f * clip.x / w, 0.5f + 0.5f * clip.y / w, -eye.z};
}

Vec3 Camera::ViewportDirection(Vec2 viewport, float aspect) const {
    float tanHalf = std::tan(glm::radians(VerticalFieldOfView(aspect)) * 0.5f);
    // Built with z forward, unlike eye space, so the rotation alone takes it to the world.
    Vec3 local((viewport.x * 2.0f - 1.0f) * tanHalf * aspect, (viewport.y * 2.0f - 1.0f) * tanHalf, 1.0f);
    return glm::normalize(GetObject().GetRotation() * local);
}

void Camera::OnEnable() {
    _world = &GetEngine().System<GraphicsWorld>();
    _world->Add(*this);
}

void Camera::OnDisable() {
    if (_world) {
        _world->Remove(*this);
    }
}

} // namespace Platform
