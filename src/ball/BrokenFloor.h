#pragma once
// The root of a broken floor patch: its direct children are the tiles. Spawned() colours the tiles
// with the court material of the half where the floor broke, shrinks them away and, at the end of
// its life, hands the whole patch back to the Debris pool (see PooledDebris).

#include "ball/PooledDebris.h"
#include "platform/core/Component.h"

#include <memory>
#include <vector>

namespace Platform {
class Material;
class MeshRenderer;
} // namespace Platform

namespace Project::Scripts {

class BrokenFloor final : public Platform::Component {
public:
    static constexpr float ShrinkDelay = 1.5f; // seconds the tiles lie before shrinking
    static constexpr float LifeTime = 1.8f;    // seconds until the whole object goes

    // Authored with the scene.
    std::vector<Platform::MeshRenderer*> myTiles;

    void OnCreate() override;
    void OnEnable() override;

    void Spawned(std::shared_ptr<Platform::Material> floorMat);
    void DestroyMe();

private:
    PooledDebris _asBuilt;
};

} // namespace Project::Scripts
