/*
 * Builds the meshes for hair, hats and glasses out of simple shapes, and the plain materials that
 * go with them, all in the constructor. Each hair and hat style goes through the same build
 * function twice, once with FullDetail for the mesh itself and once with CoarseDetail for its
 * LodChain, so both cuts have the same parts in the same places. The getters then only clamp an
 * index and hand out shared pointers, so callers asking for the same style hold one object.
 */
#include "assets/CharacterAssets.h"

#include "platform/core/Math.h"
#include "platform/graphics/LodChain.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshFactory.h"

#include <algorithm>

namespace Project::Scripts {

using Platform::Mesh;
using Platform::MeshFactory;
using Platform::Vec3;
using Platform::Vec4;

namespace {

// Scale is applied first, then the turn, then the move, so `scale` runs along the part's own axes
// and `position` is where its origin ends up.
Platform::Mat4 Place(Vec3 position, Vec3 scale, Vec3 degrees = Vec3(0.0f)) {
    return Platform::ComposeTrs(position, Platform::EulerToQuat(degrees), scale);
}

// How finely the round shapes of hair and hats are cut: full for a close look, then the levels the
// crowd's small heads are drawn with (as the body parts' own, MeshFactory's).
struct Detail {
    int segments;      // the caps and domes
    int smallSegments; // cones, pompoms and buns
    int roundSteps;    // along a rounded edge
};
constexpr Detail FullDetail{MeshFactory::DefaultSegments, 12, 3};
constexpr Detail CoarseDetail{MeshFactory::CoarseSegments, MeshFactory::CoarseSegments, 1};

// A cap of hair over the top and back of the head.
void AddCap(Mesh& mesh, Vec3 scale, Vec3 position, const Detail& detail) {
    mesh.Append(*MeshFactory::BuildSphere(detail.segments), Place(position, scale), false);
}

// The constructor asks for styles 0 to 3. Any other number would get the bun too, as it is the
// default case.
std::shared_ptr<Mesh> BuildHair(int style, const Detail& detail) {
    auto mesh = std::make_shared<Mesh>("Hair" + std::to_string(style));
    switch (style) {
    case 0: // short
        AddCap(*mesh, {0.39f, 0.27f, 0.39f}, {0.0f, 0.25f, -0.015f}, detail);
        break;
    case 1: { // spiky
        AddCap(*mesh, {0.38f, 0.23f, 0.38f}, {0.0f, 0.26f, -0.01f}, detail);
        auto cone = MeshFactory::BuildCone(detail.smallSegments);
        // Each row is a cone's place and its tilt in degrees. The first stands upright and the
        // others lean away from it, 28 to the sides and 30 to the back and front, so the sign has
        // to follow the side the cone is on.
        const Vec3 tips[5][2] = {{{0.0f, 0.36f, 0.02f}, {0, 0, 0}},
                                 {{-0.09f, 0.34f, 0.0f}, {0, 0, 28}},
                                 {{0.09f, 0.34f, 0.0f}, {0, 0, -28}},
                                 {{0.0f, 0.33f, -0.1f}, {-30, 0, 0}},
                                 {{0.0f, 0.34f, 0.1f}, {30, 0, 0}}};
        for (const auto& [at, tilt] : tips) {
            mesh->Append(*cone, Place(at, {0.09f, 0.15f, 0.09f}, tilt), false);
        }
        break;
    }
    case 2: // long, down the back
        AddCap(*mesh, {0.39f, 0.27f, 0.39f}, {0.0f, 0.25f, -0.015f}, detail);
        mesh->Append(*MeshFactory::BuildRoundedBox({0.34f, 0.36f, 0.1f}, 0.04f, detail.roundSteps),
                     Place({0.0f, 0.1f, -0.13f}, Vec3(1.0f)), false);
        break;
    default: // bun
        AddCap(*mesh, {0.38f, 0.25f, 0.38f}, {0.0f, 0.25f, -0.015f}, detail);
        // The bun takes the finer of the two counts; in CoarseDetail they are equal, so there it
        // is simply CoarseSegments.
        mesh->Append(*MeshFactory::BuildSphere(std::max(detail.smallSegments, detail.segments)),
                     Place({0.0f, 0.38f, -0.09f}, Vec3(0.15f)), false);
        break;
    }
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<Mesh> BuildHat(int style, const Detail& detail) {
    auto mesh = std::make_shared<Mesh>("Hat" + std::to_string(style));
    auto cylinder = MeshFactory::BuildCylinder(detail.segments);
    switch (style) {
    case 0: // cap with a brim toward +z
        mesh->Append(*MeshFactory::BuildSphere(detail.segments),
                     Place({0.0f, 0.27f, 0.0f}, {0.4f, 0.25f, 0.4f}), false);
        mesh->Append(*cylinder, Place({0.0f, 0.28f, 0.17f}, {0.3f, 0.012f, 0.24f}), false);
        break;
    case 1: // beanie with a pompom
        mesh->Append(*MeshFactory::BuildSphere(detail.segments),
                     Place({0.0f, 0.27f, 0.0f}, {0.41f, 0.31f, 0.41f}), false);
        mesh->Append(*MeshFactory::BuildSphere(detail.smallSegments), Place({0.0f, 0.43f, 0.0f}, Vec3(0.1f)),
                     false);
        break;
    default: // bucket hat
        mesh->Append(*cylinder, Place({0.0f, 0.34f, 0.0f}, {0.36f, 0.07f, 0.36f}), false);
        mesh->Append(*cylinder, Place({0.0f, 0.28f, 0.0f}, {0.56f, 0.012f, 0.56f}), false);
        break;
    }
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<const Mesh> BuildGlasses() {
    auto mesh = std::make_shared<Mesh>("Glasses");
    auto ring = MeshFactory::BuildTorus(0.15f, 16);
    for (float side : {-1.0f, 1.0f}) {
        mesh->Append(*ring, Place({side * 0.068f, 0.185f, 0.17f}, Vec3(0.1f), {90, 0, 0}), false);
    }
    mesh->Append(*MeshFactory::BuildBox(), Place({0.0f, 0.19f, 0.175f}, {0.04f, 0.012f, 0.012f}), false);
    mesh->MarkChanged();
    return mesh;
}

// The chain gets just the coarse level, as the full mesh is kept beside it in _hair or _hats.
// Welding has to come before Add, because the pointer is moved away there and `coarse` is empty
// afterwards.
template <class Build>
std::shared_ptr<const Platform::LodChain> Lods(Build build) {
    auto chain = std::make_shared<Platform::LodChain>();
    std::shared_ptr<Mesh> coarse = build(CoarseDetail);
    coarse->WeldVertices();
    chain->Add(std::move(coarse), MeshFactory::CoarseBelowPixels);
    return chain;
}

std::shared_ptr<Platform::Material> Plain(const char* name, Vec4 color, float smoothness = 0.2f) {
    auto material = std::make_shared<Platform::Material>(name, color);
    material->smoothness = smoothness;
    return material;
}

} // namespace

CharacterAssets::CharacterAssets(Platform::Engine&) {
    // The bounds 4 and 3 match the cases of BuildHair and BuildHat, so a new style needs its own
    // case as well as a higher bound. Mesh and chain are pushed together, which makes one index
    // mean the same style in both lists.
    for (int style = 0; style < 4; ++style) {
        _hair.push_back(BuildHair(style, FullDetail));
        _hairLods.push_back(Lods([style](const Detail& detail) { return BuildHair(style, detail); }));
    }
    for (int style = 0; style < 3; ++style) {
        _hats.push_back(BuildHat(style, FullDetail));
        _hatLods.push_back(Lods([style](const Detail& detail) { return BuildHat(style, detail); }));
    }
    _glasses = BuildGlasses();
    // The order is the slot number: BodyDefault(2) is the skin.
    _body = {Plain("CharacterPants", {0.2f, 0.26f, 0.48f, 1.0f}),
             Plain("CharacterShirt", {0.92f, 0.92f, 0.9f, 1.0f}),
             Plain("CharacterSkin", {0.96f, 0.8f, 0.66f, 1.0f}),
             Plain("CharacterShoes", {0.95f, 0.95f, 0.95f, 1.0f})};
    _hairMaterial = Plain("CharacterHair", {0.36f, 0.22f, 0.12f, 1.0f});
    _hatMaterial = Plain("CharacterHat", {0.85f, 0.2f, 0.2f, 1.0f});
    _eyeMaterial = Plain("CharacterEyes", {0.06f, 0.06f, 0.08f, 1.0f}, 0.8f);
    _glassesMaterial = Plain("CharacterGlasses", {0.08f, 0.08f, 0.08f, 1.0f}, 0.6f);
}

// Out-of-range styles go to the nearest end: -1 gives 0 and 9 gives 3. The constructor has filled
// the list, so the upper bound is never below 0.
std::shared_ptr<const Mesh> CharacterAssets::Hair(int style) const {
    return _hair[static_cast<size_t>(std::clamp(style, 0, static_cast<int>(_hair.size()) - 1))];
}

std::shared_ptr<const Mesh> CharacterAssets::Hat(int style) const {
    return _hats[static_cast<size_t>(std::clamp(style, 0, static_cast<int>(_hats.size()) - 1))];
}

std::shared_ptr<const Platform::LodChain> CharacterAssets::HairLods(int style) const {
    return _hairLods[static_cast<size_t>(std::clamp(style, 0, static_cast<int>(_hairLods.size()) - 1))];
}

std::shared_ptr<const Platform::LodChain> CharacterAssets::HatLods(int style) const {
    return _hatLods[static_cast<size_t>(std::clamp(style, 0, static_cast<int>(_hatLods.size()) - 1))];
}

// The slot is unsigned, so just the top needs a limit: slot 7 gives 3, the shoes. The material is
// shared and not const, so a change made through this pointer shows for everyone else who holds
// it.
std::shared_ptr<Platform::Material> CharacterAssets::BodyDefault(size_t slot) const {
    return _body[std::min(slot, _body.size() - 1)];
}

} // namespace Project::Scripts
