/*
 * Lays out the static playing field under one "Court" object and hands the pieces that later code
 * refers to back through CourtParts. The halves, lines, walls and the bomb's volume take their
 * places from the CourtLayout constants, so they move together when those change, while the grass
 * and the floor collider keep a fixed 90 by 90 size. What is seen and what is felt are separate:
 * the halves, lines and grass have no collider, and the floor collider has no renderer.
 * SetUpLayers makes no objects and only edits the physics world's table of colliding layers.
 */
#include "scene/CourtBuilder.h"

#include "assets/SceneAssets.h"
#include "content/CourtLayout.h"
#include "content/GameLayers.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/graphics/GraphicsWorld.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "scene/GameSceneParts.h"

namespace Project::Scripts {

using Platform::Object;
using Platform::Vec3;
using L = CourtLayout;

namespace {

// Position and scale are local to the parent. Children inherit the scale, so an object that gets
// children of its own, like a wall, is made at scale 1 and takes its size from its mesh or
// collider instead.
Object& Prop(Platform::Scene& scene, const char* name, Object* parent, Vec3 position, Vec3 scale) {
    Object& object = scene.CreateObject(name, parent);
    object.SetLocalPosition(position);
    object.SetLocalScale(scale);
    return object;
}

// A wall felt far above what it shows, so the bomb always meets it, however high it flies.
Platform::Collider& Wall(Platform::Engine& engine, Object& parent, const char* name, const char* tag,
                         Vec3 centre, Vec3 size) {
    // Only x and z of centre and size are used; the heights come from CourtLayout, which is why
    // callers pass 0 for y. The wall object stands at floor level and its collider is lifted by
    // half of WallReach, so that it starts at the floor.
    auto& assets = engine.System<SceneAssets>();
    auto& meshes = engine.System<Platform::MeshFactory>();
    Object& wall = Prop(engine.GetScene(), name, &parent, {centre.x, 0.0f, centre.z}, Vec3(1.0f));
    // The side walls pass null and end up with an empty tag.
    wall.tag = tag ? tag : "";
    auto& collider = wall.AddComponent<Platform::BoxCollider>(Vec3(size.x, L::WallReach, size.z),
                                                              Vec3(0.0f, L::WallReach * 0.5f, 0.0f));
    Object& visual = Prop(engine.GetScene(), "Visual", &wall, {0.0f, L::WallHeight * 0.5f, 0.0f}, Vec3(1.0f));
    Platform::MeshRenderer::AddTo(visual, meshes.RoundedBox({size.x, L::WallHeight, size.z}, 0.12f),
                                  assets.wall);
    // The trim is 0.04 larger than the wall in x and z, so it stands out by 0.02 on each side and
    // its faces never coincide with the wall's, which would flicker.
    Object& trim = Prop(engine.GetScene(), "Trim", &wall, {0.0f, L::WallHeight, 0.0f}, Vec3(1.0f));
    Platform::MeshRenderer::AddTo(trim, meshes.RoundedBox({size.x + 0.04f, 0.12f, size.z + 0.04f}, 0.05f),
                                  assets.wallTrim);
    return collider;
}

} // namespace

void CourtBuilder::SetUpLayers(Platform::Engine& engine) {
    auto& physics = engine.System<Platform::PhysicsWorld>();
    // Switches the volumes layer off against every layer, itself included, so the walking areas
    // and the bomb's volume serve as bounds and push nothing.
    for (int layer = 0; layer < Platform::PhysicsWorld::LayerCount; ++layer) {
        physics.SetLayersCollide(GameLayers::Volumes, layer, false);
    }
    // The hit zones decide what meets the bomb; bodies and rackets let it pass.
    physics.SetLayersCollide(GameLayers::Ball, GameLayers::Ragdoll, false);
    physics.SetLayersCollide(GameLayers::Ball, GameLayers::Racket, false);
    physics.SetLayersCollide(GameLayers::Ball, GameLayers::Debris, false);
    // Only the pairs named in this method change. Others, such as debris with rackets, stay as the
    // physics world had them.
    physics.SetLayersCollide(GameLayers::Ragdoll, GameLayers::Racket, false);
    physics.SetLayersCollide(GameLayers::Ragdoll, GameLayers::Debris, false);
}

void CourtBuilder::Build(Platform::Engine& engine, CourtParts& parts) {
    Platform::Scene& scene = engine.GetScene();
    auto& assets = engine.System<SceneAssets>();
    auto& meshes = engine.System<Platform::MeshFactory>();
    auto& library = engine.System<Platform::MaterialLibrary>();
    engine.System<Platform::GraphicsWorld>().groundHeight = 0.0f;

    Object& court = scene.CreateObject("Court");

    // Lowered by 0.02 so that it does not flicker against the court halves, which lie at height 0.
    Object& grass = Prop(scene, "Grass", &court, {0.0f, -0.02f, 2.0f}, {90.0f, 1.0f, 90.0f});
    Platform::MeshRenderer::AddTo(grass, meshes.Plane(), assets.grass);

    // The far end has the smaller z, so near minus far is positive. The plane's scale is used
    // directly as its size in metres.
    const float length = L::NearEndZ - L::FarEndZ;
    const float width = 2.0f * L::HalfWidth;
    Object& playerHalf = Prop(scene, "CourtPlayerHalf", &court, {0.0f, 0.0f, (L::MidZ + L::NearEndZ) * 0.5f},
                              {width, 1.0f, L::NearEndZ - L::MidZ});
    parts.playerHalf =
        &Platform::MeshRenderer::AddTo(playerHalf, meshes.Plane(), library.Load("CourtPlayerMat"));
    Object& opponentHalf =
        Prop(scene, "CourtOpponentHalf", &court, {0.0f, 0.0f, (L::FarEndZ + L::MidZ) * 0.5f},
             {width, 1.0f, L::MidZ - L::FarEndZ});
    parts.opponentHalf =
        &Platform::MeshRenderer::AddTo(opponentHalf, meshes.Plane(), library.Load("CourtOpponentMat"));

    // The lines: one thin box shared by all, just above the halves.
    constexpr float LineWidth = 0.1f;
    // With a height of 0.01 around 0.006, a line spans 0.001 to 0.011 and so clears the halves at
    // 0.
    constexpr float LineY = 0.006f;
    const float inset = 0.35f;
    struct Line {
        const char* name;
        Vec3 centre;
        Vec3 size;
    };
    // Each outer line runs the inset inside its edge. Taking the inset off both ends makes it stop
    // on the middle of the lines it meets.
    const Line lines[] = {
        {"LineLeft",
         {-(L::HalfWidth - inset), LineY, (L::FarEndZ + L::NearEndZ) * 0.5f},
         {LineWidth, 0.01f, length - 2 * inset}},
        {"LineRight",
         {L::HalfWidth - inset, LineY, (L::FarEndZ + L::NearEndZ) * 0.5f},
         {LineWidth, 0.01f, length - 2 * inset}},
        {"LineFar", {0.0f, LineY, L::FarEndZ + inset}, {width - 2 * inset, 0.01f, LineWidth}},
        {"LineNear", {0.0f, LineY, L::NearEndZ - inset}, {width - 2 * inset, 0.01f, LineWidth}},
        {"LineCentre", {0.0f, LineY, L::MidZ}, {width - 2 * inset, 0.01f, LineWidth * 2.0f}},
    };
    for (const Line& line : lines) {
        Platform::MeshRenderer::AddTo(Prop(scene, line.name, &court, line.centre, line.size), meshes.Box(),
                                      assets.courtLine);
    }

    Object& floor = Prop(scene, "Floor", &court, {0.0f, -0.5f, 2.0f}, Vec3(1.0f));
    floor.tag = GameLayers::GroundTag;
    // One metre thick around y = -0.5, so its top is at 0, level with the court halves.
    floor.AddComponent<Platform::BoxCollider>(Vec3(90.0f, 1.0f, 90.0f));
    parts.floor = &floor;

    // Each wall's centre lies half a thickness beyond the court's edge, which puts its inner face
    // exactly on the edge. All four walls are longer than their side by one thickness at each end,
    // so they overlap in the corners and leave no gap.
    const float t = L::WallThickness;
    const float sideLength = length + 2.0f * t;
    parts.topWall = &Wall(engine, court, "TopWall", GameLayers::TopWallTag,
                          {0.0f, 0.0f, L::FarEndZ - t * 0.5f}, {width + 2.0f * t, 0.0f, t});
    parts.bottomWall = &Wall(engine, court, "BottomWall", GameLayers::BottomWallTag,
                             {0.0f, 0.0f, L::NearEndZ + t * 0.5f}, {width + 2.0f * t, 0.0f, t});
    const float sideZ = (L::FarEndZ + L::NearEndZ) * 0.5f;
    parts.leftWall = &Wall(engine, court, "LeftWall", nullptr, {-(L::HalfWidth + t * 0.5f), 0.0f, sideZ},
                           {t, 0.0f, sideLength});
    parts.rightWall = &Wall(engine, court, "RightWall", nullptr, {L::HalfWidth + t * 0.5f, 0.0f, sideZ},
                            {t, 0.0f, sideLength});

    // Where the bomb's centre may be: inside the walls by its radius, from the floor up.
    Object& volume = scene.CreateObject("CourtVolume", &court);
    volume.layer = GameLayers::Volumes;
    // The radius comes off both sides in x and z, hence twice.
    const float r = L::BallRadius;
    auto& box = volume.AddComponent<Platform::BoxCollider>(
        Vec3(width - 2.0f * r, L::VolumeHeight, length - 2.0f * r),
        Vec3(0.0f, L::VolumeHeight * 0.5f, (L::FarEndZ + L::NearEndZ) * 0.5f));
    box.SetTrigger(true);
    parts.courtCollider = &box;
}

} // namespace Project::Scripts
