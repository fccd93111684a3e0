#pragma once
// What there is to draw: the enabled cameras, lights and mesh renderers of the engine, in the order
// they were enabled. Components enter on enable and leave on disable or destruction, so a renderer
// reads this list instead of walking the scene. Headless: it knows nothing of GL.

#include "platform/core/EngineSystem.h"

#include <cstddef>
#include <vector>

namespace Platform {

class Camera;
class Engine;
class Light;
class MeshRenderer;

class GraphicsWorld final : public EngineSystem {
public:
    static constexpr SystemOrder Order = SystemOrder::Assets;

    static constexpr const char* MainCameraTag = "MainCamera";

    explicit GraphicsWorld(Engine&) {}

    float groundHeight = 0.0f; // where blob shadows fall

    // The camera tagged MainCameraTag, else the first enabled; null when there is none.
    Camera* MainCamera() const;
    // The first enabled light; null when there is none (the renderer then lights from above).
    Light* Sun() const { return _lights.empty() ? nullptr : _lights.front(); }

    const std::vector<Camera*>& Cameras() const { return _cameras; }
    const std::vector<Light*>& Lights() const { return _lights; }
    const std::vector<MeshRenderer*>& Renderers() const { return _renderers; }

    void Add(Camera& camera) { Insert(_cameras, &camera); }
    void Remove(Camera& camera) { Erase(_cameras, &camera); }
    void Add(Light& light) { Insert(_lights, &light); }
    void Remove(Light& light) { Erase(_lights, &light); }
    void Add(MeshRenderer& renderer) { Insert(_renderers, &renderer); }
    // Room for this many enabled renderers at once, so enabling them never allocates.
    void ReserveRenderers(size_t count) { _renderers.reserve(count); }
    void Remove(MeshRenderer& renderer) { Erase(_renderers, &renderer); }

private:
    template <class T>
    static void Insert(std::vector<T*>& list, T* item);
    template <class T>
    static void Erase(std::vector<T*>& list, T* item);

    std::vector<Camera*> _cameras;
    std::vector<Light*> _lights;
    std::vector<MeshRenderer*> _renderers;
};

} // namespace Platform
