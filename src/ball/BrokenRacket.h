#pragma once
// The root of a shattered racket: its direct children are the pieces. Each time it comes out (of
// the Debris pool, see PooledDebris) it plays the breaking sound, shrinks every piece away after a
// short rest and then goes back.

#include "ball/PooledDebris.h"
#include "platform/core/Component.h"

#include <memory>
#include <vector>

namespace Platform {
class Material;
class MeshRenderer;
} // namespace Platform

namespace Project::Scripts {

class BrokenRacket final : public Platform::Component {
public:
    static constexpr float LifeTime = 1.5f; // seconds until the whole object goes

    // Authored with the scene: the pieces of the frame, which wear the racket's colour.
    std::vector<Platform::MeshRenderer*> myFrame;

    void OnCreate() override;
    void OnEnable() override;

    // In the colour the racket wears when it shatters.
    void SetFrameMaterial(const std::shared_ptr<Platform::Material>& frameMat);
    void DestroyMe();

private:
    PooledDebris _asBuilt;
};

} // namespace Project::Scripts
