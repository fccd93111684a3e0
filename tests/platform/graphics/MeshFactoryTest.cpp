/*
 * Builds meshes and measures them against geometry worked out by hand. One table gives the bounds,
 * volume and inner points of the shapes, and a single test walks it to check indices, normals,
 * winding and volume. Further tests cover the width of faceted shapes, the sharing of cached
 * meshes, and what welding, appending and marking a change do to a mesh. Several of them lean on
 * the signed volume, which shows a wrong size or a flipped triangle in one number.
 */
#include "platform/graphics/MeshFactory.h"

#include "platform/core/Engine.h"
#include "platform/graphics/Mesh.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Platform;

namespace {

constexpr float Pi = 3.14159265358979f;

// Signed volume by the divergence theorem: a closed mesh whose triangles all face outward gives its
// volume; a flipped or missing triangle shows as a shortfall.
float SignedVolume(const Mesh& mesh) {
    // Triangles that face the origin count negative and those that face away positive, so for a
    // closed mesh the origin may lie anywhere. Summing in double keeps rounding small over many
    // triangles.
    double sum = 0.0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vec3 a = mesh.vertices[mesh.indices[i]].position;
        Vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
        Vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
        sum += glm::dot(a, glm::cross(b, c));
    }
    return static_cast<float>(sum / 6.0);
}

// Adds the inner box, a slab on each face, quarter cylinders along the edges, which make one full
// cylinder per axis, and corner pieces that make one sphere. For 2 x 1 x 0.6 with radius 0.2 that
// is 0.192 + 0.56 + 0.302 + 0.034, about 1.087. Twice the radius must not exceed the shortest
// side, or an inner length goes negative.
float RoundedBoxVolume(Vec3 size, float r) {
    Vec3 inner = size - Vec3(2.0f * r);
    return inner.x * inner.y * inner.z +
           2.0f * r * (inner.x * inner.y + inner.y * inner.z + inner.x * inner.z) +
           Pi * r * r * (inner.x + inner.y + inner.z) + 4.0f / 3.0f * Pi * r * r * r;
}

// A five-sided prism or capsule, inscribed in the circle and then widened by MeanWidthScale: the
// pentagon's area, and the capsule's ends as a frustum and a pyramid per hemisphere.
constexpr int Facets = 5;
float PentagonArea() {
    float r = 0.5f * MeshFactory::MeanWidthScale(Facets);
    return 0.5f * Facets * r * r * std::sin(2.0f * Pi / Facets);
}
float FacetedCapsuleVolume() {
    // Only the cross-section is widened, not the heights. The 45-degree ring has half the
    // equator's area, which gives the frustum's 1 + 0.5 + sqrt(0.5) and the pyramid's base of 0.5.
    // One hemisphere comes to about 0.285 pentagon areas; the leading 1 in the result is the
    // straight middle, 1 high.
    float band = 0.5f * std::cos(0.25f * Pi); // from the equator to the 45-degree ring
    float tip = 0.5f - band;
    float hemisphere = band / 3.0f * (1.0f + 0.5f + std::sqrt(0.5f)) + tip / 3.0f * 0.5f;
    return PentagonArea() * (1.0f + 2.0f * hemisphere);
}
// One vertex at +z, the flat side opposite.
constexpr float PentagonHalfAcross = 0.951057f; // sin 72 degrees
// The flat side lies nearer the middle than the vertex does, so the expected z bounds are uneven,
// about -0.43 to 0.53.
constexpr float PentagonBack = 0.809017f;       // cos 36 degrees

struct Shape {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> build;
    Vec3 boundsMin;
    Vec3 boundsMax;
    float volume;    // 0 for an open surface
    float tolerance; // relative, for what tessellation takes off the curves
    // Where a vertex's normal must point away from: the shape's middle, or a torus tube's axis.
    std::function<Vec3(Vec3)> inside;
};

// Fits convex shapes around the origin, where an outward normal has a positive dot product with
// the position.
Vec3 Origin(Vec3) {
    return Vec3(0.0f);
}

// The tolerances follow the curves: the plain box must match almost exactly, while a circle drawn
// with 48 sides loses about 0.3 percent of its area, and a shape that curves two ways loses more.
const Shape Shapes[] = {
    {"box", [] { return MeshFactory::BuildBox(); }, Vec3(-0.5f), Vec3(0.5f), 1.0f, 1e-5f, Origin},
    {"rounded box",
     [] {
         return MeshFactory::BuildRoundedBox({2.0f, 1.0f, 0.6f}, 0.2f, 4);
     },
     {-1.0f, -0.5f, -0.3f},
     {1.0f, 0.5f, 0.3f},
     RoundedBoxVolume({2.0f, 1.0f, 0.6f}, 0.2f),
     0.01f,
     Origin},
    {"chamfered box, as much off each edge as the rounding",
     [] {
         // The expected volume is the rounded box's, so the flat cuts must take off as much as the
         // rounding does, about 0.113 of the sharp box's 1.2.
         return MeshFactory::BuildChamferedBox({2.0f, 1.0f, 0.6f}, 0.2f);
     },
     {-1.0f, -0.5f, -0.3f},
     {1.0f, 0.5f, 0.3f},
     RoundedBoxVolume({2.0f, 1.0f, 0.6f}, 0.2f),
     0.005f,
     Origin},
    {"faceted capsule",
     [] { return MeshFactory::BuildFacetedCapsule(Facets); },
     {-0.5f * MeshFactory::MeanWidthScale(Facets) * PentagonHalfAcross, -1.0f,
      -0.5f * MeshFactory::MeanWidthScale(Facets) * PentagonBack},
     {0.5f * MeshFactory::MeanWidthScale(Facets) * PentagonHalfAcross, 1.0f,
      0.5f * MeshFactory::MeanWidthScale(Facets)},
     FacetedCapsuleVolume(),
     1e-3f,
     Origin},
    {"faceted cylinder",
     [] { return MeshFactory::BuildFacetedCylinder(Facets); },
     {-0.5f * MeshFactory::MeanWidthScale(Facets) * PentagonHalfAcross, -1.0f,
      -0.5f * MeshFactory::MeanWidthScale(Facets) * PentagonBack},
     {0.5f * MeshFactory::MeanWidthScale(Facets) * PentagonHalfAcross, 1.0f,
      0.5f * MeshFactory::MeanWidthScale(Facets)},
     PentagonArea() * 2.0f,
     1e-3f,
     Origin},
    {"sphere", [] { return MeshFactory::BuildSphere(48); }, Vec3(-0.5f), Vec3(0.5f),
     4.0f / 3.0f * Pi * 0.125f, 0.02f, Origin},
    {"capsule",
     [] { return MeshFactory::BuildCapsule(48); },
     {-0.5f, -1.0f, -0.5f},
     {0.5f, 1.0f, 0.5f},
     Pi * 0.25f * 1.0f + 4.0f / 3.0f * Pi * 0.125f,
     0.02f,
     Origin},
    {"cylinder",
     [] { return MeshFactory::BuildCylinder(48); },
     {-0.5f, -1.0f, -0.5f},
     {0.5f, 1.0f, 0.5f},
     Pi * 0.25f * 2.0f,
     0.01f,
     Origin},
    {"cone",
     [] { return MeshFactory::BuildCone(48); },
     {-0.5f, -0.5f, -0.5f},
     {0.5f, 0.5f, 0.5f},
     Pi * 0.25f / 3.0f,
     0.01f,
     Origin},
    {"torus",
     [] { return MeshFactory::BuildTorus(0.15f, 48); },
     {-0.65f, -0.15f, -0.65f},
     {0.65f, 0.15f, 0.65f},
     2.0f * Pi* Pi * 0.5f * 0.15f * 0.15f,
     0.03f,
     [](Vec3 p) {
         // Finds the nearest point on the circle of radius 0.5 that runs inside the tube. At
         // (0.35, 0, 0), on the side of the hole, the normal points toward the middle: measured
         // from the origin it would look inward, measured from (0.5, 0, 0) it is outward. The
         // length check keeps a point on the y axis from being normalized at zero length.
         Vec3 flat(p.x, 0.0f, p.z);
         return glm::length(flat) > 0.0f ? glm::normalize(flat) * 0.5f : Vec3(0.0f);
     }},
    {"plane",
     [] { return MeshFactory::BuildPlane(3); },
     {-0.5f, 0.0f, -0.5f},
     {0.5f, 0.0f, 0.5f},
     0.0f,
     0.0f,
     [](Vec3 p) {
         // One below the vertex, so the difference is (0, 1, 0) and each normal must point up.
         return p - Vec3(0.0f, 1.0f, 0.0f);
     }},
};

TEST(MeshFactory, ShapesHaveTheirSizeFaceOutwardAndAreClosed) {
    for (const Shape& shape : Shapes) {
        SCOPED_TRACE(shape.name);
        std::shared_ptr<Mesh> mesh = shape.build();
        ASSERT_FALSE(mesh->indices.empty());
        ASSERT_EQ(mesh->indices.size() % 3, 0u);
        for (uint32_t index : mesh->indices) {
            ASSERT_LT(index, mesh->vertices.size());
        }
        const Bounds& bounds = mesh->GetBounds();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(bounds.min[axis], shape.boundsMin[axis], 1e-3f) << "axis " << axis;
            EXPECT_NEAR(bounds.max[axis], shape.boundsMax[axis], 1e-3f) << "axis " << axis;
        }
        for (const MeshVertex& vertex : mesh->vertices) {
            ASSERT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
            ASSERT_GT(glm::dot(vertex.normal, vertex.position - shape.inside(vertex.position)), 0.0f)
                << "normal points in at " << vertex.position.x << ", " << vertex.position.y << ", "
                << vertex.position.z;
        }
        for (size_t i = 0; i < mesh->indices.size(); i += 3) {
            const MeshVertex& a = mesh->vertices[mesh->indices[i]];
            const MeshVertex& b = mesh->vertices[mesh->indices[i + 1]];
            const MeshVertex& c = mesh->vertices[mesh->indices[i + 2]];
            // The cross product points to the side from which a, b, c run counter-clockwise, and
            // that must agree with the vertex normals. A triangle without area fails too, since
            // its product is zero.
            Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f)
                << "triangle " << i / 3 << " is inside out";
        }
        if (shape.volume > 0.0f) {
            EXPECT_NEAR(SignedVolume(*mesh), shape.volume, shape.volume * shape.tolerance);
        }
    }
}

TEST(MeshFactory, RoundedBoxWithoutRadiusIsThePlainBox) {
    auto rounded = MeshFactory::BuildRoundedBox(Vec3(1.0f), 0.0f, 3);
    EXPECT_NEAR(SignedVolume(*rounded), 1.0f, 1e-5f);
    // For an axis normal such as (1, 0, 0) the difference is (0, -1, -1), of length sqrt(2). A
    // slanted unit normal comes out shorter, so this one number tells them apart.
    for (const MeshVertex& vertex : rounded->vertices) {
        // Every normal is one of the six face normals.
        EXPECT_NEAR(glm::length(glm::abs(vertex.normal) - Vec3(1.0f)), std::sqrt(2.0f), 1e-5f);
    }
}

// A limb a few pixels wide covers as many pixels as the round one from whatever side it is seen.
TEST(MeshFactory, FacetedShapesAreAsWideAsTheRoundOnesFromEverySide) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        float tolerance; // of the round diameter, 1, from any one side
    };
    // The tolerances sit just over the true spread. Five sides widened to a mean of 1 run from
    // about 0.967 to 1.017, while four run from 0.785 across the flats to 1.111 across the
    // corners.
    const Case cases[] = {
        {"capsule, 5 sides", MeshFactory::BuildFacetedCapsule(5), 0.035f},
        {"cylinder, 5 sides", MeshFactory::BuildFacetedCylinder(5), 0.035f},
        {"capsule, 7 sides", MeshFactory::BuildFacetedCapsule(7), 0.02f},
        {"cylinder, 4 sides: even counts stray further", MeshFactory::BuildFacetedCylinder(4), 0.22f},
    };
    constexpr int Directions = 180;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float sum = 0.0f;
        for (int d = 0; d < Directions; ++d) {
            // Half a turn is enough, as the width is the same from the opposite side.
            float angle = Pi * static_cast<float>(d) / Directions;
            Vec3 across(std::cos(angle), 0.0f, std::sin(angle));
            float low = INFINITY;
            float high = -INFINITY;
            for (const MeshVertex& vertex : c.mesh->vertices) {
                low = std::min(low, glm::dot(vertex.position, across));
                high = std::max(high, glm::dot(vertex.position, across));
            }
            EXPECT_NEAR(high - low, 1.0f, c.tolerance) << "seen across " << angle << " rad";
            sum += high - low;
        }
        EXPECT_NEAR(sum / Directions, 1.0f, 0.005f) << "on average";
    }
}

TEST(MeshFactory, SharesOneMeshPerSetOfParameters) {
    Engine engine;
    MeshFactory& factory = engine.System<MeshFactory>();
    EXPECT_EQ(factory.Sphere(), factory.Sphere(MeshFactory::DefaultSegments));
    EXPECT_NE(factory.Sphere(7), factory.Sphere(9));
    EXPECT_EQ(factory.RoundedBox({1, 2, 3}, 0.1f), factory.RoundedBox({1, 2, 3}, 0.1f));
    EXPECT_NE(factory.RoundedBox({1, 2, 3}, 0.1f), factory.RoundedBox({1, 2, 3}, 0.2f));
    // The five are the default sphere, asked for twice, the spheres of 7 and 9, and the boxes of
    // radius 0.1 and 0.2. The count relies on the engine being new.
    EXPECT_EQ(factory.CachedCount(), 5u);
}

// Welding changes which index names a corner, never the corner: every triangle keeps its positions
// and normals, in order, and vertices that only share a position (a box's corners) stay apart.
TEST(Mesh, WeldingMergesOnlyExactTwinsAndKeepsEveryTriangle) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        bool hasTwins;
    };
    const Case cases[] = {
        {"sphere: its poles repeat round the ring", MeshFactory::BuildSphere(8), true},
        {"square rounded box: its grid folds onto the corners",
         MeshFactory::BuildRoundedBox(Vec3(1.0f), 0.0f, 1), true},
        {"box: a corner a face", MeshFactory::BuildBox(), false},
        {"chamfered box", MeshFactory::BuildChamferedBox({0.3f, 0.2f, 0.2f}, 0.045f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh& mesh = *c.mesh;
        // Copied by corner, not by vertex, because welding may renumber and drop vertices but must
        // leave the corners in order.
        std::vector<MeshVertex> before;
        for (uint32_t index : mesh.indices) {
            before.push_back(mesh.vertices[index]);
        }
        size_t verticesBefore = mesh.vertices.size();
        mesh.WeldVertices();
        ASSERT_EQ(mesh.indices.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            ASSERT_LT(mesh.indices[i], mesh.vertices.size());
            const MeshVertex& after = mesh.vertices[mesh.indices[i]];
            ASSERT_EQ(after.position, before[i].position) << "corner " << i;
            ASSERT_EQ(after.normal, before[i].normal) << "corner " << i;
        }
        // Compares each pair, which suits meshes this small. Position and normal alone decide what
        // counts as a twin.
        for (size_t a = 0; a < mesh.vertices.size(); ++a) {
            for (size_t b = a + 1; b < mesh.vertices.size(); ++b) {
                ASSERT_FALSE(mesh.vertices[a].position == mesh.vertices[b].position &&
                             mesh.vertices[a].normal == mesh.vertices[b].normal)
                    << "vertices " << a << " and " << b << " are twins";
            }
        }
        if (c.hasTwins) {
            EXPECT_LT(mesh.vertices.size(), verticesBefore);
        } else {
            EXPECT_EQ(mesh.vertices.size(), verticesBefore);
        }
    }
}

TEST(Mesh, AppendKeepsFacesOutwardThroughAMirror) {
    auto box = MeshFactory::BuildBox();
    Mesh combined("two boxes");
    // This copy spans x 1.5 to 2.5 with volume 1, the next one -1 to 1 with volume 8. The mirror
    // reverses the winding, so if Append did not turn it back the sum would be 1 - 8 = -7 instead
    // of 9.
    combined.Append(*box, glm::translate(Mat4(1.0f), Vec3(2.0f, 0.0f, 0.0f)), true);
    // A mirror image, twice the size: eight times the volume, still outward.
    combined.Append(*box, glm::scale(Mat4(1.0f), Vec3(-2.0f, 2.0f, 2.0f)), true);
    EXPECT_NEAR(SignedVolume(combined), 9.0f, 1e-4f);
    ASSERT_EQ(combined.SubMeshCount(), 2u);
    EXPECT_EQ(combined.GetSubMesh(0).indexCount, box->indices.size());
    EXPECT_EQ(combined.GetSubMesh(1).indexStart, box->indices.size());
    EXPECT_NEAR(combined.GetBounds().max.x, 2.5f, 1e-5f);
    EXPECT_NEAR(combined.GetBounds().min.x, -1.0f, 1e-5f);
    for (const MeshVertex& vertex : combined.vertices) {
        EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-5f);
    }
}

TEST(Mesh, ChangesMoveTheVersionOnAndIdsStayApart) {
    Mesh a;
    Mesh b;
    EXPECT_NE(a.Id(), b.Id());
    uint32_t before = a.Version();
    a.vertices.push_back({{1, 2, 3}, {0, 1, 0}, {}});
    // The vertices were changed directly, so the mesh has to be told; after that both the version
    // and the bounds must follow the new vertex.
    a.MarkChanged();
    EXPECT_NE(a.Version(), before);
    EXPECT_EQ(a.GetBounds().min, Vec3(1, 2, 3));
}

} // namespace
