/*
 * Builds the scene's meshes and materials in code. Each mesh builder joins simple shapes from
 * MeshFactory into one named mesh, setting every part with Place, and marks it changed after the
 * last part. The constructor stores these meshes in a map under their own names and fills the
 * material members; MeshNamed then hands meshes out by name. Stand works on demand instead: it
 * builds a stand at the first request for its size and keeps it in the same map. Meshes are
 * shared, so everyone asking for a name gets the same object.
 */
#include "assets/SceneAssets.h"

#include "platform/core/Assert.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshFactory.h"

#include <cmath>

namespace Project::Scripts {

using Platform::Mesh;
using Platform::MeshFactory;
using Platform::Vec3;
using Platform::Vec4;

namespace {

// A part is scaled along its own axes, then turned, then moved. The order matters for turned
// parts: the racket head's z scale of 1.25 becomes its height once it is turned 90 degrees about
// x.
Platform::Mat4 Place(Vec3 position, Vec3 scale, Vec3 degrees = Vec3(0.0f)) {
    return Platform::ComposeTrs(position, Platform::EulerToQuat(degrees), scale);
}

// The name becomes the mesh's key in the asset map, so it must match what callers pass to
// MeshNamed and differ from the other meshes' names.
std::shared_ptr<Mesh> Named(const char* name) {
    return std::make_shared<Mesh>(name);
}

// Shading and blend stay at the material's defaults, so a see-through colour needs its blend set
// afterwards, as the strings do.
std::shared_ptr<Platform::Material> Lit(const char* name, Vec4 colour, float smoothness = 0.2f) {
    auto material = std::make_shared<Platform::Material>(name, colour);
    material->smoothness = smoothness;
    return material;
}

// Unlit, so the colour does not change with the scene's light. An alpha below 255 has to come with
// the Transparent blend.
std::shared_ptr<Platform::Material> Glow(const char* name, Vec4 colour, Platform::MaterialBlend blend) {
    auto material = std::make_shared<Platform::Material>(name, colour);
    material->shading = Platform::MaterialShading::Unlit;
    material->blend = blend;
    return material;
}

Vec4 Rgba(int r, int g, int b, int a = 255) {
    return Vec4(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a)) /
           255.0f;
}

// A flat disc in the x-z plane, 0.05 thick, of the given diameters.
void AddDisc(Mesh& mesh, Vec3 centre, float width, float depth) {
    // The factory's cylinder is 1 across and 2 tall, so the x and z scales are diameters while the
    // y scale is half the height: 0.025 gives 0.05. The same holds for the cylinders below. The
    // false adds the part to the current sub-mesh.
    mesh.Append(*MeshFactory::BuildCylinder(32), Place(centre, {width, 0.025f, depth}), false);
}

std::shared_ptr<const Mesh> BuildMarkerFront() {
    // 1.3 x 0.5 m at the game's 0.23: a wedge of three discs widening toward the character, as the
    // racket zone does (0.4 wide at 1.1 in front, 1.2 wide at 0.7).
    auto mesh = Named("MarkerFront");
    // The discs overlap in z, this one from -0.35 to 1.05 and the next from -1.15 to 0.45.
    // Together they are 2.2 deep, 0.51 m at 0.23, and at most 5.6 wide, 1.29 m.
    AddDisc(*mesh, {0.0f, 0.0f, 0.35f}, 2.6f, 1.4f);
    AddDisc(*mesh, {0.0f, 0.0f, -0.35f}, 5.6f, 1.6f);
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<const Mesh> BuildMarkerSpot() {
    auto mesh = Named("MarkerSpot");
    AddDisc(*mesh, Vec3(0.0f), 4.0f, 4.0f); // 0.44 m at the game's 0.11
    mesh->MarkChanged();
    return mesh;
}

// The colour cues' shapes, in a marker's own units, just above it: a cross for a body marker's
// spot, a ring inside the racket marker's wedge. They tell the two apart without their colours.
std::shared_ptr<const Mesh> BuildCueCross() {
    auto mesh = Named("CueCross");
    auto box = MeshFactory::BuildBox();
    // Each bar spans y 0.015 to 0.045. Its underside sinks into the marker, whose top is at 0.025,
    // and its top stands clear, so no two faces lie in the same plane. The corners reach 1.74 from
    // the centre, inside the spot's radius of 2.
    for (float degrees : {45.0f, -45.0f}) {
        mesh->Append(*box, Place({0.0f, 0.03f, 0.0f}, {3.4f, 0.03f, 0.7f}, {0.0f, degrees, 0.0f}), false);
    }
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<const Mesh> BuildCueRing() {
    auto mesh = Named("CueRing");
    mesh->Append(*MeshFactory::BuildTorus(0.12f, 40), Place({0.0f, 0.03f, 0.0f}, {2.4f, 0.3f, 1.6f}), false);
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<const Mesh> BuildRing(const char* name, float width, float depth) {
    auto mesh = Named(name);
    mesh->Append(*MeshFactory::BuildTorus(0.06f, 40), Place(Vec3(0.0f), {width, 1.0f, depth}), false);
    // The disc fills the ring at nine tenths of its size, so its edge hides under the tube: a ring
    // 6.5 wide gets a disc of 5.85. Both are in one sub-mesh and take one material.
    AddDisc(*mesh, {0.0f, -0.02f, 0.0f}, width * 0.9f, depth * 0.9f);
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<const Mesh> BuildRacket() {
    auto mesh = Named("Racket");
    auto cylinder = MeshFactory::BuildCylinder(16);
    // The parts overlap so that no gap shows: the grip spans y -0.13 to 0.83, the throat 0.75 to
    // 0.95, and the butt is centred on the grip's lower end.
    mesh->Append(*cylinder, Place({0.0f, 0.35f, 0.0f}, {0.14f, 0.48f, 0.14f}), false);            // grip
    mesh->Append(*cylinder, Place({0.0f, 0.85f, 0.0f}, {0.09f, 0.1f, 0.09f}), false);             // throat
    mesh->Append(*MeshFactory::BuildSphere(12), Place({0.0f, -0.13f, 0.0f}, Vec3(0.17f)), false); // butt
    // The head: an oval frame in the x-y plane.
    mesh->Append(*MeshFactory::BuildTorus(0.08f, 32),
                 Place({0.0f, 1.48f, 0.0f}, {1.0f, 1.0f, 1.25f}, {90, 0, 0}), false);
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<const Mesh> BuildRacketStrings() {
    auto mesh = Named("RacketStrings");
    // A sphere flattened to 0.02 thick. It shares the racket's origin and the head's centre at y
    // 1.48, so a change to the head's place or size has to be repeated here.
    mesh->Append(*MeshFactory::BuildSphere(24), Place({0.0f, 1.48f, 0.0f}, {0.94f, 1.19f, 0.02f}), false);
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<const Mesh> BuildBomb() {
    // Sub-mesh 0 the body, 1 the cap, 2 the fuse.
    auto mesh = Named("Bomb");
    // True starts a new sub-mesh, so body, cap and fuse can each have a material. The order of
    // these calls sets the indices.
    mesh->Append(*MeshFactory::BuildSphere(24), Place(Vec3(0.0f), Vec3(1.0f)), true);
    mesh->Append(*MeshFactory::BuildCylinder(16), Place({0.0f, 0.5f, 0.0f}, {0.34f, 0.07f, 0.34f}), true);
    // Turned -20 degrees about z, the fuse leans toward +x. Its lower end, at y 0.55, is inside
    // the cap, which reaches 0.57; its tip is near (0.10, 0.77), which matters to anything
    // attached there.
    mesh->Append(*MeshFactory::BuildCylinder(8),
                 Place({0.06f, 0.66f, 0.0f}, {0.07f, 0.12f, 0.07f}, {0, 0, -20}), true);
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<const Mesh> BuildHand() {
    auto mesh = Named("Hand");
    // A capsule is 2 tall like the cylinder, so the index finger, centred at -0.55 and scaled by
    // 0.55, ends exactly at the origin. Moving the hand therefore moves its fingertip to the
    // target.
    auto capsule = MeshFactory::BuildCapsule(16);
    // Index finger up to the origin, the other three curled into the palm, the thumb aside.
    mesh->Append(*capsule, Place({0.0f, -0.55f, 0.0f}, {0.42f, 0.55f, 0.42f}), false);
    // Rounded boxes get their size as an argument and are placed at scale 1, since scaling would
    // stretch the rounded corners.
    mesh->Append(*MeshFactory::BuildRoundedBox({1.35f, 1.3f, 0.7f}, 0.3f, 3),
                 Place({0.42f, -1.65f, 0.0f}, Vec3(1.0f)), false);
    // The curled fingers sit at x 0.36, 0.69 and 1.02, turned 90 degrees about x to lie along z.
    for (int finger = 0; finger < 3; ++finger) {
        float x = 0.36f + 0.33f * static_cast<float>(finger);
        mesh->Append(*capsule, Place({x, -1.05f, 0.22f}, {0.36f, 0.24f, 0.36f}, {90, 0, 0}), false);
    }
    mesh->Append(*capsule, Place({-0.35f, -1.75f, 0.1f}, {0.36f, 0.36f, 0.36f}, {0, 0, -50}), false);
    mesh->Append(*MeshFactory::BuildRoundedBox({1.1f, 0.7f, 0.62f}, 0.25f, 3),
                 Place({0.42f, -2.55f, 0.0f}, Vec3(1.0f)),
                 false); // the cuff
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<const Mesh> BuildDoubleArrow() {
    auto mesh = Named("DoubleArrow");
    // Turned 90 degrees about z, the shaft lies along x from -1.4 to 1.4.
    mesh->Append(*MeshFactory::BuildCylinder(16), Place(Vec3(0.0f), {0.3f, 1.4f, 0.3f}, {0, 0, 90}), false);
    auto cone = MeshFactory::BuildCone(16);
    // The cone points up by itself; -90 degrees about z turns it toward +x, and 90 turns the other
    // toward -x.
    mesh->Append(*cone, Place({1.6f, 0.0f, 0.0f}, {0.9f, 0.8f, 0.9f}, {0, 0, -90}), false);
    mesh->Append(*cone, Place({-1.6f, 0.0f, 0.0f}, {0.9f, 0.8f, 0.9f}, {0, 0, 90}), false);
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<const Mesh> BuildArrow() {
    auto mesh = Named("Arrow");
    // The shaft spans y 0 to 1 and the cone below it is turned over, so the arrow points down.
    mesh->Append(*MeshFactory::BuildCylinder(16), Place({0.0f, 0.5f, 0.0f}, {0.3f, 0.5f, 0.3f}), false);
    mesh->Append(*MeshFactory::BuildCone(16), Place({0.0f, -0.4f, 0.0f}, {0.8f, 0.8f, 0.8f}, {0, 0, 180}),
                 false);
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<const Mesh> BuildPipe() {
    auto mesh = Named("Pipe");
    // The pipe hangs from its origin, y -1.2 to 0, so the origin is at the mouth and the torus
    // forms the lip.
    mesh->Append(*MeshFactory::BuildCylinder(20), Place({0.0f, -0.6f, 0.0f}, {0.28f, 0.6f, 0.28f}), false);
    mesh->Append(*MeshFactory::BuildTorus(0.2f, 20), Place({0.0f, -0.02f, 0.0f}, Vec3(0.3f)), false);
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<const Mesh> BuildUmpireStand() {
    auto mesh = Named("UmpireStand");
    auto box = MeshFactory::BuildBox();
    // Four legs from the ground to y 1.2, one at each corner.
    for (float x : {-0.3f, 0.3f}) {
        for (float z : {-0.3f, 0.3f}) {
            mesh->Append(*box, Place({x, 0.6f, z}, {0.08f, 1.2f, 0.08f}), false);
        }
    }
    mesh->Append(*MeshFactory::BuildRoundedBox({0.8f, 0.1f, 0.8f}, 0.04f, 2),
                 Place({0.0f, 1.2f, 0.0f}, Vec3(1.0f)), false);
    // The back rest is on the -z side and the rungs on the +z side, so the chair faces +z.
    mesh->Append(*MeshFactory::BuildRoundedBox({0.8f, 0.5f, 0.08f}, 0.04f, 2),
                 Place({0.0f, 1.5f, -0.38f}, Vec3(1.0f)), false);
    for (float y : {0.4f, 0.8f}) { // the ladder's rungs
        mesh->Append(*box, Place({0.0f, y, 0.3f}, {0.6f, 0.06f, 0.06f}), false);
    }
    mesh->MarkChanged();
    return mesh;
}

} // namespace

SceneAssets::SceneAssets(Platform::Engine&) {
    for (auto mesh : {BuildMarkerFront(), BuildMarkerSpot(), BuildCueCross(), BuildCueRing(),
                      BuildRing("HitAreaRing", 6.5f, 3.2f), BuildRing("ExplodeAreaRing", 3.8f, 3.2f),
                      BuildRacket(), BuildRacketStrings(), BuildBomb(), BuildHand(), BuildDoubleArrow(),
                      BuildArrow(), BuildPipe(), BuildUmpireStand()}) {
        // Emplace keeps the first mesh under a name, so a second one with the same name would be
        // dropped without notice.
        _meshes.emplace(mesh->name, mesh);
    }

    grass = Lit("SceneGrass", Rgba(120, 206, 96), 0.0f);
    grass->drawOrder = 1; // the backdrop: what stands on it hides its pixels first
    courtLine = Glow("SceneCourtLine", Rgba(255, 255, 255), Platform::MaterialBlend::Opaque);
    wall = Lit("SceneWall", Rgba(250, 246, 236), 0.3f);
    wallTrim = Lit("SceneWallTrim", Rgba(255, 196, 44), 0.4f);
    standTier = Lit("SceneStandTier", Rgba(196, 208, 228), 0.1f);
    standSeat = Lit("SceneStandSeat", Rgba(255, 120, 70), 0.3f);
    metal = Lit("SceneMetal", Rgba(150, 158, 170), 0.7f);
    bomb = Lit("SceneBomb", Rgba(34, 36, 46), 0.85f);
    bombCap = Lit("SceneBombCap", Rgba(120, 124, 136), 0.7f);
    fuse = Lit("SceneFuse", Rgba(214, 186, 132), 0.1f);
    strings = Lit("SceneRacketStrings", Rgba(250, 250, 250, 200), 0.3f);
    // Lit leaves the blend alone, and the strings' alpha of 200 needs this one to show.
    strings->blend = Platform::MaterialBlend::Transparent;
    hand = Lit("SceneHand", Rgba(255, 255, 255), 0.3f);
    handRing = Glow("SceneHandRing", Rgba(255, 255, 255, 170), Platform::MaterialBlend::Transparent);
    hitArea = Glow("SceneHitArea", Rgba(90, 255, 130, 150), Platform::MaterialBlend::Transparent);
    explodeArea = Glow("SceneExplodeArea", Rgba(255, 110, 60, 150), Platform::MaterialBlend::Transparent);
    tutorialText = Glow("SceneTutorialText", Rgba(255, 230, 60), Platform::MaterialBlend::Opaque);
    scoreboard = Lit("SceneScoreboard", Rgba(30, 40, 72), 0.5f);
    scoreboardFrame = Lit("SceneScoreboardFrame", Rgba(255, 206, 60), 0.5f);
    chair = Lit("SceneUmpireChair", Rgba(40, 150, 110), 0.3f);
    pipe = Lit("SceneConfettiPipe", Rgba(255, 80, 120), 0.6f);
    // Far lighter and far darker than both marker colours, to every kind of colour vision.
    cueLight = Glow("SceneCueLight", Rgba(255, 255, 255), Platform::MaterialBlend::Opaque);
    cueDark = Glow("SceneCueDark", Rgba(24, 24, 32), Platform::MaterialBlend::Opaque);
}

std::shared_ptr<const Mesh> SceneAssets::MeshNamed(std::string_view name) const {
    auto found = _meshes.find(name);
    // If execution gets past the assert, an unknown name gives null.
    PLATFORM_ASSERT(found != _meshes.end(), "the scene assets have no such mesh");
    return found != _meshes.end() ? found->second : nullptr;
}

std::shared_ptr<const Mesh> SceneAssets::Stand(int rows, float length) {
    // The length goes in as whole hundredths: 5 rows of 12.5 give "Stand5x1250". Rounding keeps a
    // float just short of its hundredth on the right key; lengths that round alike share one mesh.
    std::string key =
        "Stand" + std::to_string(rows) + "x" + std::to_string(static_cast<int>(std::lround(length * 100)));
    if (auto found = _meshes.find(key); found != _meshes.end()) {
        return found->second;
    }
    auto mesh = std::make_shared<Platform::Mesh>(key);
    auto box = MeshFactory::BuildBox();
    // Each tier is a block from the ground to its top, so the stand is solid from every side.
    for (int row = 0; row < rows; ++row) {
        // Each row is StandRowRise higher and one depth further back. The front edge of the first
        // is at z 0 and the stand extends toward -z.
        float top = StandFirstRowHeight + StandRowRise * static_cast<float>(row);
        float z = -StandRowDepth * (static_cast<float>(row) + 0.5f);
        // Centred at half its height, the block has its base at y 0.
        mesh->Append(*box, Place({0.0f, top * 0.5f, z}, {length, top, StandRowDepth}), false);
    }
    // A seat bench along the back of every tier.
    auto bench = MeshFactory::BuildRoundedBox({length - 0.2f, 0.4f, 0.3f}, 0.12f, 2);
    for (int row = 0; row < rows; ++row) {
        float top = StandFirstRowHeight + StandRowRise * static_cast<float>(row);
        // The bench sits 0.28 behind the tier's middle. It is 0.2 shorter than the stand, 0.1 at
        // each end, so the length must be more than 0.2.
        float z = -StandRowDepth * (static_cast<float>(row) + 0.5f) - 0.28f;
        // The first bench opens a second sub-mesh and the others join it, so tiers and seats can
        // have different materials. Half the bench's 0.4 height is added to rest it on the tier.
        mesh->Append(*bench, Place({0.0f, top + 0.2f, z}, Vec3(1.0f)), row == 0);
    }
    mesh->MarkChanged();
    // Stored once complete, so the next call with this key returns the same mesh.
    _meshes.emplace(key, mesh);
    return mesh;
}

} // namespace Project::Scripts
