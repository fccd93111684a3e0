#pragma once
// The scene's named pools ("Generic", "Particles"). Emptied when the scene is replaced.

#include "platform/core/ObjectPool.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Platform {

class Scene;

class PoolManager {
public:
    explicit PoolManager(Scene& scene) : _scene(&scene) {}

    ObjectPool& CreatePool(std::string name);
    ObjectPool* Find(std::string_view name) const;
    // The pool by name; a missing pool is a scene-building mistake.
    ObjectPool& Get(std::string_view name) const;
    void Clear() { _pools.clear(); }

private:
    Scene* _scene;
    std::vector<std::unique_ptr<ObjectPool>> _pools;
};

} // namespace Platform
