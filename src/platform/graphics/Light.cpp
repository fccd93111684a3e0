/*
 * Keeps a light listed in the GraphicsWorld while it is enabled.
 */
#include "platform/graphics/Light.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/graphics/GraphicsWorld.h"

namespace Platform {

Light::~Light() {
    // Null if the light was never enabled. OnDisable leaves it set, so the second removal here
    // finds nothing.
    if (_world) {
        _world->Remove(*this);
    }
}

Light* Light::Sun(Engine& engine) {
    return engine.System<GraphicsWorld>().Sun();
}

Vec3 Light::Direction() const {
    return glm::normalize(GetObject().Forward());
}

void Light::OnEnable() {
    _world = &GetEngine().System<GraphicsWorld>();
    _world->Add(*this);
}

void Light::OnDisable() {
    if (_world) {
        _world->Remove(*this);
    }
}

} // namespace Platform
