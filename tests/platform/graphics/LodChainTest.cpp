/*
 * Checks how a mesh gives way to a coarser one as it shrinks on screen. The first test feeds plain
 * sizes to a chain and compares which mesh comes back, the second checks the size in pixels that
 * such a choice rests on, and the third takes the factory's own chains and compares each level
 * with its full mesh. The first two meet at infinity: a size measured at or behind the eye is
 * infinite, and an infinite size picks the full mesh.
 */
#include "platform/graphics/LodChain.h"

#include "platform/core/Engine.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshFactory.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace Platform;

namespace {

// The centre of the solid, by the divergence theorem: where the mesh sits, whatever its bounds.
Vec3 Centroid(const Mesh& mesh) {
    // Each triangle spans a signed tetrahedron with the origin, whose own centre is (0 + a + b +
    // c) / 4. Weighting by volume lets the parts outside the solid cancel. The mesh must be closed
    // and enclose some volume, since the last line divides by it.
    Vec3 sum(0.0f);
    float volume = 0.0f;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vec3 a = mesh.vertices[mesh.indices[i]].position;
        Vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
        Vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
        float v = glm::dot(a, glm::cross(b, c)) / 6.0f;
        sum += v * (a + b + c) / 4.0f;
        volume += v;
    }
    return sum / volume;
}

// A level's limit is exclusive: at exactly 40 pixels the full mesh still stands, at 39.9 the
// coarse one takes over, and at 11.9, under both limits, the coarsest wins.
TEST(LodChain, EachSizeOnScreenGetsTheCoarsestLevelItStaysUnder) {
    auto full = std::make_shared<const Mesh>("full");
    auto coarse = std::make_shared<const Mesh>("coarse");
    auto coarsest = std::make_shared<const Mesh>("coarsest");
    LodChain chain;
    chain.Add(coarse, 40.0f);
    chain.Add(coarsest, 12.0f);
    struct Case {
        float pixels;
        const std::shared_ptr<const Mesh>* expected;
    };
    const Case cases[] = {
        {500.0f, &full},    {40.0f, &full},    {39.9f, &coarse},  {12.0f, &coarse},
        {11.9f, &coarsest}, {0.0f, &coarsest}, {INFINITY, &full},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chain.Choose(full, c.pixels).get(), c.expected->get()) << c.pixels << " pixels";
    }
    EXPECT_EQ(LodChain().Choose(full, 1.0f).get(), full.get()) << "no levels: always the full mesh";
}

TEST(LodChain, SizeOnScreenFollowsDistanceFieldOfViewAndPictureHeight) {
    // A 90-degree field of view: the picture's half-height spans one metre at one metre away.
    const float scale = 1.0f / std::tan(0.25f * 3.14159265f);
    struct Case {
        float diameter, depth;
        int height;
        float expected;
    };
    // The size is diameter * scale / depth times half the height: 0.5 * 1 / 10 * 480 gives the 24
    // of the last row.
    const Case cases[] = {
        {1.0f, 1.0f, 960, 480.0f},  // half the picture
        {1.0f, 2.0f, 960, 240.0f},  // twice as far, half as big
        {1.0f, 2.0f, 1920, 480.0f}, // a taller picture has more pixels for it
        {0.5f, 10.0f, 960, 24.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(LodChain::PixelsAcross(c.diameter, c.depth, scale, c.height), c.expected, 0.01f)
            << c.diameter << " m at " << c.depth << " m on " << c.height << " pixels";
    }
    EXPECT_TRUE(std::isinf(LodChain::PixelsAcross(1.0f, 0.0f, scale, 960))) << "at the eye";
    EXPECT_TRUE(std::isinf(LodChain::PixelsAcross(1.0f, -3.0f, scale, 960))) << "behind the eye";
}

TEST(LodChain, TheFactorysLevelsKeepTheShapeWithFewerTriangles) {
    Engine engine;
    auto& meshes = engine.System<MeshFactory>();
    struct Case {
        const char* name;
        std::shared_ptr<const Mesh> full;
        std::shared_ptr<const LodChain> lods;
    };
    const Case cases[] = {
        {"sphere", meshes.Sphere(), meshes.SphereLods()},
        {"capsule", meshes.Capsule(), meshes.CapsuleLods()},
        {"cylinder", meshes.Cylinder(), meshes.CylinderLods()},
        {"rounded box", meshes.RoundedBox({0.3f, 0.2f, 0.2f}, 0.045f),
         meshes.RoundedBoxLods({0.3f, 0.2f, 0.2f}, 0.045f)},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.lods->Levels().empty()) << c.name;
        size_t finer = c.full->TriangleCount();
        // The count to beat moves down the chain, so each level must be coarser than the one
        // before it, not just coarser than the full mesh.
        for (const LodChain::Level& level : c.lods->Levels()) {
            EXPECT_LT(level.mesh->TriangleCount(), finer) << c.name;
            finer = level.mesh->TriangleCount();
            EXPECT_EQ(level.mesh->SubMeshCount(), c.full->SubMeshCount()) << c.name;
            // The same place and size at every level; a coarse polygon comes out a little narrower
            // across its flats, or wider across its corners.
            EXPECT_NEAR(glm::length(Centroid(*level.mesh) - Centroid(*c.full)), 0.0f, 0.005f) << c.name;
            Vec3 size = level.mesh->GetBounds().Size();
            Vec3 fullSize = c.full->GetBounds().Size();
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(size[axis], fullSize[axis], 0.15f * fullSize[axis]) << c.name << " axis " << axis;
            }
        }
    }
    EXPECT_EQ(meshes.CapsuleLods().get(), meshes.CapsuleLods().get()) << "one shared chain a shape";
}

} // namespace
