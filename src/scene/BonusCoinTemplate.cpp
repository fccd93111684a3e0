/*
 * Builds the coin in two levels: the parent carries the collider, the body and the behaviour, and
 * a child carries the mesh with its rotation and scale, so the collider keeps plain, unrotated
 * sizes.
 */
#include "scene/BonusCoinTemplate.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "presentation/BonusCoin.h"

#include <memory>

namespace Project::Scripts {

using Platform::Object;
using Platform::Vec3;

namespace {

constexpr float CoinDiameter = 0.5f;
constexpr float CoinThickness = 0.06f;
// The jump's force of about 2000 over one 0.02 s step: some 8 m/s up, a leap of three metres.
constexpr float CoinMass = 5.0f;

// Makes a new material on each call, so changing one coin's look leaves other coins alone.
std::shared_ptr<Platform::Material> CoinGold() {
    auto gold =
        std::make_shared<Platform::Material>("SceneBonusCoin", Platform::Vec4(1.0f, 0.8f, 0.18f, 1.0f));
    gold->smoothness = 0.8f;
    return gold;
}

} // namespace

Object& BuildBonusCoin(Platform::Scene& scene, Object& parent) {
    Object* made = nullptr;
    scene.Build([&] {
        Object& coin = scene.CreateObject("BonusCoin", &parent);
        // Standing on its rim, facing the camera's way along z.
        Object& face = scene.CreateObject("Face", &coin);
        face.SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
        // The face is turned 90 degrees about x, which lays its own y, the cylinder's axis, along
        // z: the y scale sets the thickness, on the same axis as the collider's thin side.
        face.SetLocalScale({CoinDiameter, CoinThickness * 0.5f, CoinDiameter});
        auto& renderer = face.AddComponent<Platform::MeshRenderer>();
        renderer.mesh = scene.GetEngine().System<Platform::MeshFactory>().Cylinder();
        renderer.SetSharedMaterial(CoinGold());
        renderer.castsBlobShadow = true;

        coin.AddComponent<Platform::BoxCollider>(Vec3(CoinDiameter, CoinDiameter, CoinThickness));
        Platform::RigidBodyDef body;
        body.mass = CoinMass;
        body.isKinematic = true; // until it jumps
        coin.AddComponent<Platform::RigidBody>(body);
        coin.AddComponent<BonusCoin>();
        // Carried out of the lambda by reference; the dereference below needs the lambda to have
        // run before Build returns.
        made = &coin;
    });
    return *made;
}

} // namespace Project::Scripts
