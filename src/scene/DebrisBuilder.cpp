/*
 * Builds the two debris trees, a patch of tilted floor tiles and a racket in pieces, and readies a
 * character's whole racket to give way to them. Every fragment comes from Piece, which gives it
 * the same set of renderer, collider, body and push. The root components keep the renderers whose
 * colour can change, so the strings are left out. Both Wire overloads go through one template that
 * names the debris by the strings "BrokenRacket" and "BrokenFloor", the same as the root objects'
 * names, so change them together.
 */
#include "scene/DebrisBuilder.h"

#include "assets/SceneAssets.h"
#include "ball/BrokenFloor.h"
#include "ball/BrokenRacket.h"
#include "ball/Racket.h"
#include "ball/RandomForce.h"
#include "ball/Spine.h"
#include "characters/Opponent.h"
#include "characters/Player.h"
#include "content/GameLayers.h"
#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "scene/GameSceneParts.h"

#include <array>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

namespace Project::Scripts {

using Platform::Object;
using Platform::Vec3;

namespace {

// The pose is local to the debris root. The size holds full edge lengths, not half extents, and
// serves both the mesh and the collider.
struct PieceDef {
    Vec3 position;
    Platform::Quat rotation;
    Vec3 size;
};

// A box of the given size that falls, is pushed once and shrinks away with its debris.
Platform::MeshRenderer& Piece(Platform::Scene& scene, Object& root, const std::string& name,
                              const PieceDef& def, float mass, bool floorPart,
                              std::shared_ptr<Platform::Material> material) {
    auto& meshes = scene.GetEngine().System<Platform::MeshFactory>();
    Object& piece = scene.CreateObject(name, &root);
    piece.layer = GameLayers::Debris;
    piece.SetLocalPosition(def.position);
    piece.SetLocalRotation(def.rotation);
    auto& renderer = piece.AddComponent<Platform::MeshRenderer>();
    // The corner radius is a fifth of the thinnest side, so it can never outgrow the box: a tile
    // 0.06 thick gets 0.012, a frame shard 0.035 thick gets 0.007.
    renderer.mesh =
        meshes.RoundedBox(def.size, 0.2f * std::fmin(def.size.x, std::fmin(def.size.y, def.size.z)));
    renderer.SetSharedMaterial(std::move(material));
    piece.AddComponent<Platform::BoxCollider>(def.size);
    Platform::RigidBodyDef body;
    body.mass = mass;
    body.linearDamping = 0.1f;
    body.angularDamping = 0.3f;
    piece.AddComponent<Platform::RigidBody>(body);
    piece.AddComponent<RandomForce>().floorPart = floorPart;
    return renderer;
}

// Tilts of the tiles (Euler degrees), in row order, so the patch reads as broken before anything
// moves. Small enough that tilted neighbours keep clear of each other across the cracks.
constexpr std::array<Vec3, DebrisBuilder::FloorTileRows * DebrisBuilder::FloorTileRows> TileTilts{{
    {6.0f, 2.0f, -4.0f},
    {-3.0f, -3.0f, 5.0f},
    {4.0f, 3.0f, 3.0f},
    {-5.0f, 1.0f, -6.0f},
    {2.0f, -2.0f, 2.0f},
    {7.0f, 2.0f, -3.0f},
    {-4.0f, -1.0f, 6.0f},
    {3.0f, 3.0f, -5.0f},
    {-6.0f, -2.0f, 4.0f},
}};
// The gap between neighbouring tiles before they are tilted, in metres.
constexpr float TileCrack = 0.05f;

// Round the head as the racket's mesh draws it, in metres at the racket's scale.
constexpr float HeadCentreY = 0.47f;
// Half-axes of the oval on which the frame shards are centred.
constexpr float HeadRadiusX = 0.16f;
constexpr float HeadRadiusY = 0.2f;
constexpr int FrameShards = 6;

// Shared by both characters. It needs the racket and the spine bone that the character's builder
// put into the parts, and a character component that already exists, because it stores that
// component's address.
template <class Character>
void WireCharacter(CharacterParts& parts, Character& character) {
    PLATFORM_ASSERT(parts.racket != nullptr && parts.rig.spine != nullptr,
                    "a character needs its racket and its spine bone");
    // Where the assertion does not stop the program, the character is left without racket and
    // spine components instead of a null being followed.
    if (parts.racket == nullptr || parts.rig.spine == nullptr) {
        return;
    }
    auto& racket = parts.racket->AddComponent<Racket>();
    racket.brokenRacketTemplate = "BrokenRacket";
    racket.racketLook = parts.racketRenderer;
    character.core.myRacket = &racket;
    character.core.brokenFloorTemplate = "BrokenFloor";
    auto& spine = parts.rig.spine->AddComponent<Spine>();
    // Has to be decided at compile time: the spine has one pointer field for each character type,
    // and the other branch would not compile.
    if constexpr (std::is_same_v<Character, Player>) {
        spine.player = &character;
    } else {
        spine.opponent = &character;
    }
}

} // namespace

Object& DebrisBuilder::BuildBrokenFloor(Platform::Scene& scene, Object& parent) {
    Object* built = nullptr;
    // Creation hooks run only when the scene's build ends, so the floor component has its full
    // list of tiles by then.
    scene.Build([&] {
        Object& root = scene.CreateObject("BrokenFloor", &parent);
        auto& floor = root.AddComponent<BrokenFloor>();
        // A plain court colour until Spawned hands over the half's own.
        auto material = scene.GetEngine().System<Platform::MaterialLibrary>().Load("CourtPlayerMat");
        // The pitch is 0.42 + 0.05 = 0.47 and the first centre is -0.5 * 2 * 0.47 = -0.47. Rows
        // and columns therefore sit at -0.47, 0 and 0.47, centred on the root, and the patch is
        // 1.36 wide.
        constexpr float Pitch = FloorTileSize + TileCrack;
        constexpr float First = -0.5f * (FloorTileRows - 1) * Pitch;
        for (int row = 0; row < FloorTileRows; ++row) {
            for (int column = 0; column < FloorTileRows; ++column) {
                // Row by row, matching the order of TileTilts: row 1, column 2 gives 5, the tilt
                // {7, 2, -3}.
                const int index = row * FloorTileRows + column;
                // Centred at the root's height: the tilted tiles settle onto the floor below it.
                const PieceDef def{{First + static_cast<float>(column) * Pitch, 0.0f,
                                    First + static_cast<float>(row) * Pitch},
                                   Platform::EulerToQuat(TileTilts[index]),
                                   {FloorTileSize, FloorTileThickness, FloorTileSize}};
                floor.myTiles.push_back(
                    &Piece(scene, root, "Tile" + std::to_string(index), def, FloorTileMass, true, material));
            }
        }
        built = &root;
    });
    return *built;
}

Object& DebrisBuilder::BuildBrokenRacket(Platform::Scene& scene, Object& parent,
                                         std::shared_ptr<Platform::Material> frameMat) {
    Object* built = nullptr;
    scene.Build([&] {
        Object& root = scene.CreateObject("BrokenRacket", &parent);
        auto strings = scene.GetEngine().System<SceneAssets>().strings;
        const Vec3 zAxis{0.0f, 0.0f, 1.0f};
        // Collects the grip and the six shards, the pieces in the frame's material.
        std::vector<Platform::MeshRenderer*> frame;
        frame.push_back(&Piece(scene, root, "Grip",
                               {{0.0f, 0.12f, 0.0f}, Platform::QuatIdentity(), {0.045f, 0.2f, 0.045f}},
                               RacketPieceMass, false, frameMat));
        // Shards round the oval head, each lying along its stretch of the rim, with gaps between.
        for (int shard = 0; shard < FrameShards; ++shard) {
            // The added half step centres each shard in its sixth of the circle: shard 0 is at 30
            // degrees, shard 1 at 90 on top of the head, and shard 4 at 270, at height 0.47 - 0.2
            // = 0.27, just above the grip's end at 0.22.
            const float angle = 6.2831853f * (static_cast<float>(shard) + 0.5f) / FrameShards;
            const Vec3 position{HeadRadiusX * std::cos(angle), HeadCentreY + HeadRadiusY * std::sin(angle),
                                0.0f};
            // Turns the shard's long side (+y) onto the rim's tangent.
            const float tangent = std::atan2(HeadRadiusY * std::cos(angle), -HeadRadiusX * std::sin(angle));
            // The quarter turn comes off because the shard's long side starts along +y, not +x. On
            // top of the head the tangent points to -x, an angle of 180 degrees, so the shard
            // turns by 90 and lies flat.
            frame.push_back(
                &Piece(scene, root, "Frame" + std::to_string(shard),
                       {position, glm::angleAxis(tangent - 1.5707963f, zAxis), {0.035f, 0.13f, 0.035f}},
                       RacketPieceMass, false, frameMat));
        }
        // Each half is 0.11 wide around 0.065, so its inner edge is 0.01 from the middle. The
        // halves lean towards each other at the top by about 0.085 * 0.07 = 0.006, which still
        // leaves them apart.
        for (float side : {-1.0f, 1.0f}) {
            Piece(scene, root, side < 0.0f ? "StringsLeft" : "StringsRight",
                  {{side * 0.065f, HeadCentreY, 0.0f},
                   glm::angleAxis(side * 0.07f, zAxis),
                   {0.11f, 0.17f, 0.01f}},
                  RacketPieceMass, false, strings);
        }
        root.AddComponent<BrokenRacket>().myFrame = std::move(frame);
        built = &root;
    });
    return *built;
}

// Fixing the material gives this the same signature as BuildBrokenFloor, so both can be used where
// a builder taking a scene and a parent is wanted.
Object& DebrisBuilder::BuildPlainBrokenRacket(Platform::Scene& scene, Object& parent) {
    return BuildBrokenRacket(scene, parent,
                             scene.GetEngine().System<Platform::MaterialLibrary>().Load("RacketYellow"));
}

// Call once the player component is on its character object; it fills the racket and broken-floor
// fields of the player's core.
void DebrisBuilder::Wire(CharacterParts& parts, Player& player) {
    WireCharacter(parts, player);
}

void DebrisBuilder::Wire(CharacterParts& parts, Opponent& opponent) {
    WireCharacter(parts, opponent);
}

} // namespace Project::Scripts
