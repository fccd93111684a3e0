#pragma once
// A camera on an object: it looks along the object's forward (+z) with its up (+y), in the
// game's left-handed frame. The renderer draws the scene from the main camera (GraphicsWorld).
//
// ViewMatrix() and ProjectionMatrix() are what GL wants: a right-handed eye space looking down -z
// and clip space -1..1. The flip of z between the two frames happens here, in the view matrix,
// and nowhere else; the world stays in the game's frame.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {

class Engine;
class GraphicsWorld;

class Camera final : public Component {
public:
    ~Camera() override;

    float fieldOfView = 60.0f; // vertical, degrees, at referenceAspect and wider
    // A view narrower than this (width over height) keeps the horizontal field it has at this aspect
    // and grows taller instead: a tall screen sees more above and below, never less at the sides.
    // The portrait picture the game is laid out for; 0 keeps fieldOfView vertical at every aspect.
    float referenceAspect = 9.0f / 16.0f;
    float nearClip = 0.3f; // metres
    float farClip = 200.0f;
    Vec4 backgroundColor{0.53f, 0.80f, 0.96f, 1.0f};

    // The main camera of the engine's scene, or null.
    static Camera* Main(Engine& engine);

    // The vertical field, degrees, of a view of this aspect.
    float VerticalFieldOfView(float aspect) const;
    Mat4 ViewMatrix() const;
    // The view from a camera standing at this pose (the renderer's drawn pose).
    static Mat4 ViewMatrix(Vec3 position, Quat rotation);
    Mat4 ProjectionMatrix(float aspect) const;
    // Where a world point lands: x and y 0..1 from the bottom left of the view, z its distance in
    // front of the camera along the forward axis (negative when behind).
    Vec3 WorldToViewport(Vec3 world, float aspect) const;
    // The world direction through a viewport point (0..1 from the bottom left).
    Vec3 ViewportDirection(Vec2 viewport, float aspect) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    GraphicsWorld* _world = nullptr;
};

} // namespace Platform
