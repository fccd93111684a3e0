#pragma once
// The sun: light travelling along the object's forward axis, and the sky/ground ambient that
// fills the shade (a surface facing up takes the sky's colour, facing down the ground's).

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {

class Engine;
class GraphicsWorld;

class Light final : public Component {
public:
    ~Light() override;

    // Sun and sky together bring a face turned to both to about full brightness, so colours keep
    // their hue instead of washing out to white.
    Vec3 color{1.0f, 0.97f, 0.9f};
    float intensity = 0.75f;
    Vec3 skyColor{0.50f, 0.55f, 0.62f};
    Vec3 groundColor{0.30f, 0.27f, 0.25f};
    float shadowStrength = 0.45f; // darkness at the middle of a blob shadow, 0..1

    // The sun of the engine's scene, or null.
    static Light* Sun(Engine& engine);
    // The way the light travels, in the world.
    Vec3 Direction() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    GraphicsWorld* _world = nullptr;
};

} // namespace Platform
