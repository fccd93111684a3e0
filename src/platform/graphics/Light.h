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

    Vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
    Vec3 skyColor{0.62f, 0.68f, 0.78f};
    Vec3 groundColor{0.36f, 0.33f, 0.30f};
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
