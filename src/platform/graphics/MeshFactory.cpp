/*
 * Builds simple solids as indexed triangles and shares the results by name and parameters. A
 * builder lays down vertices with outward normals, mostly as grids, then calls Finish, which
 * relies on those normals to settle the winding. The shape members go through Cached; the Lods
 * members go through CachedLods, whose chains are filled with welded meshes that CachedLevel keeps
 * in the same mesh cache. Entries are made on first request and never removed. Neither map is
 * locked, so the members must not run on two threads at once.
 */
#include "platform/graphics/MeshFactory.h"

#include "platform/graphics/LodChain.h"
#include "platform/graphics/Mesh.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Platform {

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float TwoPi = 2.0f * Pi;

// (cols + 1) x (rows + 1) vertices from `at`, joined into quads.
void AddGrid(Mesh& mesh, int cols, int rows, const std::function<MeshVertex(int col, int row)>& at) {
    // Indices start after the vertices already present, so several grids can share one mesh. Each
    // grid has its own vertices, which is what keeps a hard edge between, say, a cylinder's side
    // and its cap.
    auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (int row = 0; row <= rows; ++row) {
        for (int col = 0; col <= cols; ++col) {
            mesh.vertices.push_back(at(col, row));
        }
    }
    // Vertices lie row by row, cols + 1 to a row: with cols = 2, column 1 of row 1 is base + 4.
    auto index = [&](int col, int row) {
        return base + static_cast<uint32_t>(row * (cols + 1) + col);
    };
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            uint32_t a = index(col, row);
            uint32_t b = index(col + 1, row);
            uint32_t c = index(col + 1, row + 1);
            uint32_t d = index(col, row + 1);
            // The quad is split along its a-c diagonal. Where a whole row shares one point, one of
            // the two triangles has no area and is left for Finish to drop.
            mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
        }
    }
}

// Every builder lays its triangles out without minding their winding; here each one is turned to
// face the way its vertex normals point, and the slivers that collapse at poles and apexes go.
void Finish(Mesh& mesh) {
    std::vector<uint32_t> kept;
    kept.reserve(mesh.indices.size());
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        uint32_t a = mesh.indices[i];
        uint32_t b = mesh.indices[i + 1];
        uint32_t c = mesh.indices[i + 2];
        const Vec3& pa = mesh.vertices[a].position;
        Vec3 face = glm::cross(mesh.vertices[b].position - pa, mesh.vertices[c].position - pa);
        // The cross product is twice the triangle's area long, so this drops areas below about
        // 5e-8. Such a face has no dependable direction to compare with the normals.
        if (glm::dot(face, face) < 1e-14f) {
            continue;
        }
        // All three normals vote, since on a curved surface or a bevel no single corner speaks for
        // the whole face. The sum needs no normalising, as only the sign of the dot product
        // counts.
        Vec3 normal = mesh.vertices[a].normal + mesh.vertices[b].normal + mesh.vertices[c].normal;
        if (glm::dot(face, normal) < 0.0f) {
            std::swap(b, c);
        }
        kept.insert(kept.end(), {a, b, c});
    }
    // Only indices are dropped. The vertices stay where they are, so the index arithmetic of the
    // builders holds up to this point and the bounds still cover every vertex.
    mesh.indices = std::move(kept);
    mesh.MarkChanged();
}

MeshVertex Vertex(Vec3 position, Vec3 normal, Vec2 uv) {
    MeshVertex vertex;
    vertex.position = position;
    // Callers may pass a normal of any length, as the cone does, but not zero, which has no
    // direction to normalise.
    vertex.normal = glm::normalize(normal);
    vertex.uv = uv;
    return vertex;
}

// The six faces of a cube of half-size 0.5: normal, and the two in-face axes.
struct Face {
    Vec3 normal;
    Vec3 u;
    Vec3 v;
};
// In every row u cross v equals the normal, and all three are unit axes. BuildChamferedBox also
// finds a face's vertices by its position in this table.
constexpr Face CubeFaces[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};

// One circle of a lathe. The angle sets its width and height on a sphere, and the offset then
// shifts it along y, so two rings of equal angle and different offsets span a straight wall.
struct Ring {
    float theta; // from the +y pole
    float yOffset;
};

// Rings of latitude, each a circle of `segments`, joined into bands. The seam's last column is the
// first's position exactly, so welding can join them.
void AddLatheRings(Mesh& mesh, const std::vector<Ring>& rings, float radius, int segments) {
    // One band fewer than there are rings; at least two rings are needed, because the texture
    // coordinate divides by this count.
    int rows = static_cast<int>(rings.size()) - 1;
    AddGrid(mesh, segments, rows, [&](int col, int row) {
        // The angle wraps but the texture coordinate below does not: of 16 segments, column 16
        // stands at angle 0 again with u = 1, where column 0 has u = 0.
        float phi = TwoPi * static_cast<float>(col % segments) / static_cast<float>(segments);
        const Ring& ring = rings[static_cast<size_t>(row)];
        // On the unit sphere, theta 0 is straight up, half of Pi is level and Pi is straight down.
        // A polar ring therefore shrinks to a point, and Finish removes the slivers that leaves.
        Vec3 normal(std::sin(ring.theta) * std::cos(phi), std::cos(ring.theta),
                    std::sin(ring.theta) * std::sin(phi));
        Vec3 position = normal * radius + Vec3(0.0f, ring.yOffset, 0.0f);
        Vec2 uv(static_cast<float>(col) / static_cast<float>(segments),
                1.0f - static_cast<float>(row) / static_cast<float>(rows));
        return Vertex(position, normal, uv);
    });
}

// A disc at height y facing up or down.
void AddCap(Mesh& mesh, float y, float radius, bool facingUp, int segments) {
    Vec3 normal(0.0f, facingUp ? 1.0f : -1.0f, 0.0f);
    AddGrid(mesh, segments, 1, [&](int col, int row) {
        float phi = TwoPi * static_cast<float>(col % segments) / static_cast<float>(segments);
        // Row 0 is the centre repeated once per column, so each quad keeps a single triangle, a
        // wedge from the centre to the rim.
        float r = row == 0 ? 0.0f : radius;
        Vec3 position(r * std::cos(phi), y, r * std::sin(phi));
        // The texture is projected straight along y; a radius of 0.5 just fills the range 0 to 1.
        return Vertex(position, normal, Vec2(0.5f + position.x, 0.5f + position.z));
    });
}

int AtLeast(int value, int minimum) {
    // The builders raise counts that are too small instead of failing, which also keeps zero out
    // of their divisions.
    return std::max(value, minimum);
}

// Turns the rings laid from +x to start at +z, and widens them in x and z by `scale`; the length
// along y stays. Swapping two axes mirrors the mesh, which Finish puts right.
void Widen(Mesh& mesh, float scale) {
    for (MeshVertex& vertex : mesh.vertices) {
        // A ring's first vertex, at (0.5, y, 0), moves to (0, y, 0.5 * scale).
        vertex.position = Vec3(scale * vertex.position.z, vertex.position.y, scale * vertex.position.x);
        // The same swap without the scale, so the normal keeps its unit length.
        vertex.normal = Vec3(vertex.normal.z, vertex.normal.y, vertex.normal.x);
    }
}

} // namespace

std::shared_ptr<Mesh> MeshFactory::BuildBox() {
    auto mesh = std::make_shared<Mesh>("Box");
    for (const Face& face : CubeFaces) {
        // A separate grid for each face gives every corner three vertices, one per normal, so the
        // faces shade flat: 24 vertices and 12 triangles in all.
        AddGrid(*mesh, 1, 1, [&](int col, int row) {
            Vec2 uv(static_cast<float>(col), static_cast<float>(row));
            // Moves the 0 to 1 grid position to -0.5 to 0.5 along each in-face axis.
            Vec3 position = face.normal * 0.5f + face.u * (uv.x - 0.5f) + face.v * (uv.y - 0.5f);
            return Vertex(position, face.normal, uv);
        });
    }
    Finish(*mesh);
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::BuildRoundedBox(Vec3 size, float radius, int roundSegments) {
    auto mesh = std::make_shared<Mesh>("RoundedBox");
    // A zero or negative size is raised to a sliver of thickness, since the texture coordinates
    // below divide by these half sizes.
    Vec3 half = glm::max(size * 0.5f, Vec3(1e-4f));
    // The rounding can't exceed the thinnest half: a 1 x 1 x 0.2 box asked for radius 0.3 gets
    // 0.1, and its inner box is then flat on that axis.
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    roundSegments = AtLeast(roundSegments, 1);
    Vec3 inner = half - Vec3(radius);
    // Points on the plain box are pulled onto the rounded one by clamping them to the inner box and
    // pushing out by the radius. Over a band of the face a point d beyond the inner box ends up at
    // atan(d / radius) round the edge, so tan spacing gives even steps of angle (45 degrees a face).
    auto coordinates = [&](float innerHalf) {
        // Gives 2 * roundSegments + 2 positions in rising order. With an inner half of 0.4, radius
        // 0.1 and two segments they are -0.5, -0.441, -0.4, 0.4, 0.441 and 0.5.
        std::vector<float> values;
        for (int k = roundSegments; k >= 1; --k) {
            values.push_back(-innerHalf - radius * std::tan(0.25f * Pi * static_cast<float>(k) /
                                                            static_cast<float>(roundSegments)));
        }
        // The flat middle is one span however large the face. If the radius is zero the outer
        // positions coincide with these two, and Finish drops the empty bands.
        values.push_back(-innerHalf);
        values.push_back(innerHalf);
        for (int k = 1; k <= roundSegments; ++k) {
            values.push_back(innerHalf + radius * std::tan(0.25f * Pi * static_cast<float>(k) /
                                                           static_cast<float>(roundSegments)));
        }
        return values;
    };
    for (const Face& face : CubeFaces) {
        Vec3 absU = glm::abs(face.u);
        Vec3 absV = glm::abs(face.v);
        // The absolute axis is 1 on one component and 0 on the others, so the dot product picks
        // that component: on the +x face u runs along z, which gives inner.z.
        std::vector<float> along = coordinates(glm::dot(absU, inner));
        std::vector<float> across = coordinates(glm::dot(absV, inner));
        float faceHalf = glm::dot(glm::abs(face.normal), half);
        int cols = static_cast<int>(along.size()) - 1;
        int rows = static_cast<int>(across.size()) - 1;
        AddGrid(*mesh, cols, rows, [&](int col, int row) {
            Vec3 onBox = face.normal * faceHalf + face.u * along[static_cast<size_t>(col)] +
                         face.v * across[static_cast<size_t>(row)];
            // The nearest point of the inner box. Over the flat middle it lies straight below
            // onBox, so the normal comes out as the face's own; over an edge or corner band it
            // leans outwards, and neighbouring faces meet at the same lean.
            Vec3 centre = glm::clamp(onBox, -inner, inner);
            // With no radius the point is its own centre, and the zero difference could not be
            // normalised.
            Vec3 normal = radius > 1e-6f ? glm::normalize(onBox - centre) : face.normal;
            Vec3 position = centre + normal * radius;
            // Measured from the final position rather than the grid step, so a texture isn't
            // stretched by the uneven spacing of the bands.
            Vec2 uv(0.5f + glm::dot(position, face.u) / (2.0f * glm::dot(absU, half)),
                    0.5f + glm::dot(position, face.v) / (2.0f * glm::dot(absV, half)));
            return Vertex(position, normal, uv);
        });
    }
    Finish(*mesh);
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::BuildSphere(int segments) {
    segments = AtLeast(segments, 4);
    auto mesh = std::make_shared<Mesh>("Sphere");
    // Pole to pole is half a turn, so half as many bands keep the steps even: 16 segments give 8
    // bands of 22.5 degrees.
    int ringCount = AtLeast(segments / 2, 2);
    std::vector<Ring> rings;
    for (int i = 0; i <= ringCount; ++i) {
        rings.push_back({Pi * static_cast<float>(i) / static_cast<float>(ringCount), 0.0f});
    }
    AddLatheRings(*mesh, rings, 0.5f, segments);
    Finish(*mesh);
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::BuildCapsule(int segments) {
    segments = AtLeast(segments, 4);
    auto mesh = std::make_shared<Mesh>("Capsule");
    int quarter = AtLeast(segments / 4, 1);
    constexpr float Radius = 0.5f;
    constexpr float Offset = 0.5f; // hemisphere centres at +-(height / 2 - radius)
    std::vector<Ring> rings;
    for (int i = 0; i <= quarter; ++i) {
        rings.push_back({0.5f * Pi * static_cast<float>(i) / static_cast<float>(quarter), Offset});
    }
    // Starts again at the equator, one unit lower. The band between the two equator rings is the
    // straight wall, so it needs no grid of its own: 16 segments give ten rings and nine bands.
    for (int i = 0; i <= quarter; ++i) {
        rings.push_back({0.5f * Pi * (1.0f + static_cast<float>(i) / static_cast<float>(quarter)), -Offset});
    }
    AddLatheRings(*mesh, rings, Radius, segments);
    Finish(*mesh);
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::BuildCylinder(int segments) {
    segments = AtLeast(segments, 3);
    auto mesh = std::make_shared<Mesh>("Cylinder");
    constexpr float Radius = 0.5f;
    constexpr float HalfHeight = 1.0f;
    // The side's normals are level while the caps' point along y, so the rims hold two sets of
    // vertices and stay sharp.
    AddGrid(*mesh, segments, 1, [&](int col, int row) {
        float phi = TwoPi * static_cast<float>(col % segments) / static_cast<float>(segments);
        Vec3 normal(std::cos(phi), 0.0f, std::sin(phi));
        float y = row == 0 ? HalfHeight : -HalfHeight;
        return Vertex(normal * Radius + Vec3(0.0f, y, 0.0f), normal,
                      Vec2(static_cast<float>(col) / static_cast<float>(segments), row == 0 ? 1.0f : 0.0f));
    });
    AddCap(*mesh, HalfHeight, Radius, true, segments);
    AddCap(*mesh, -HalfHeight, Radius, false, segments);
    Finish(*mesh);
    return mesh;
}

float MeshFactory::MeanWidthScale(int segments) {
    auto n = static_cast<float>(AtLeast(segments, 3));
    // An inscribed polygon of radius r has perimeter 2 * n * r * sin(Pi / n), and its mean width
    // is that over Pi; the circle's is 2 * r. The ratio for five sides is about 1.069, which takes
    // radius 0.5 to about 0.534.
    return Pi / (n * std::sin(Pi / n));
}

std::shared_ptr<Mesh> MeshFactory::BuildFacetedCapsule(int segments) {
    segments = AtLeast(segments, 3);
    auto mesh = std::make_shared<Mesh>("Capsule");
    constexpr float Radius = 0.5f;
    constexpr float Offset = 0.5f;
    // Two bands a hemisphere: one keeps a pointed end, three add nothing at this size.
    const Ring rings[] = {{0.0f, Offset},       {0.25f * Pi, Offset},  {0.5f * Pi, Offset},
                          {0.5f * Pi, -Offset}, {0.75f * Pi, -Offset}, {Pi, -Offset}};
    AddLatheRings(*mesh, std::vector<Ring>(std::begin(rings), std::end(rings)), Radius, segments);
    // Must come before Finish: the swap inside it reverses every triangle, and the bounds have to
    // be taken from the widened positions.
    Widen(*mesh, MeanWidthScale(segments));
    Finish(*mesh);
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::BuildFacetedCylinder(int segments) {
    segments = AtLeast(segments, 3);
    auto mesh = BuildCylinder(segments);
    Widen(*mesh, MeanWidthScale(segments));
    // BuildCylinder has already finished the mesh, but Widen then mirrors it, so the winding and
    // the bounds have to be settled a second time.
    Finish(*mesh);
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::BuildChamferedBox(Vec3 size, float radius) {
    auto mesh = std::make_shared<Mesh>("RoundedBox");
    Vec3 half = glm::max(size * 0.5f, Vec3(1e-4f));
    // The same limits as BuildRoundedBox, so this can replace it at the same outer size. A radius
    // of 0.1 gives a set-back of about 0.066.
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    // A quarter circle of radius r takes r^2 (1 - pi / 4) off the square edge; a bevel set back by
    // s takes s^2 / 2.
    const float setBack = radius * std::sqrt(2.0f - 0.5f * Pi);
    // Each face's four corners, in the order of the signs below, with the face's own normal.
    constexpr float Signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const Face& face : CubeFaces) {
        // Each face adds exactly four vertices, in table order; nearest depends on that to find
        // face f's corners at 4 * f.
        auto base = static_cast<uint32_t>(mesh->vertices.size());
        float faceHalf = glm::dot(glm::abs(face.normal), half);
        // The set-back is about 0.66 of the radius, and the radius is at most the smallest half
        // size, so these extents stay above zero.
        float uHalf = glm::dot(glm::abs(face.u), half) - setBack;
        float vHalf = glm::dot(glm::abs(face.v), half) - setBack;
        for (const auto& sign : Signs) {
            Vec3 position = face.normal * faceHalf + face.u * (sign[0] * uHalf) + face.v * (sign[1] * vHalf);
            mesh->vertices.push_back(
                Vertex(position, face.normal, Vec2(0.5f + 0.5f * sign[0], 0.5f + 0.5f * sign[1])));
        }
        mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // A face's corner nearest a point of the box's outline.
    auto nearest = [&](size_t faceIndex, Vec3 towards) {
        // Only the one face's four vertices are searched: for face 2, indices 8 to 11.
        uint32_t best = 0;
        float bestDistance = INFINITY;
        for (uint32_t c = 0; c < 4; ++c) {
            uint32_t index = static_cast<uint32_t>(faceIndex * 4) + c;
            float distance = glm::length(mesh->vertices[index].position - towards);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = index;
            }
        }
        return best;
    };
    // A bevel between every two faces that meet: their two corners nearest each end of the edge.
    for (size_t a = 0; a < 6; ++a) {
        for (size_t b = a + 1; b < 6; ++b) {
            Vec3 na = CubeFaces[a].normal;
            Vec3 nb = CubeFaces[b].normal;
            // Opposite faces have a dot product of -1 and share no edge; neighbours have 0. Of the
            // 15 pairs, 3 are skipped and 12 edges remain.
            if (std::abs(glm::dot(na, nb)) > 0.5f) {
                continue;
            }
            Vec3 along = glm::cross(na, nb);
            // The products go component by component. For +x and +y this is the edge's midpoint
            // (half.x, half.y, 0), and the ends lie half.z either way along z.
            Vec3 edge = (na + nb) * half;
            Vec3 end0 = edge - along * half;
            Vec3 end1 = edge + along * half;
            uint32_t a0 = nearest(a, end0);
            uint32_t a1 = nearest(a, end1);
            uint32_t b0 = nearest(b, end0);
            uint32_t b1 = nearest(b, end1);
            // Reuses the faces' vertices, so the shading runs smoothly from one face's normal to
            // the other's across the bevel. Finish sees both normals and turns the quad outwards
            // whichever way the edge was walked.
            mesh->indices.insert(mesh->indices.end(), {a0, a1, b1, a0, b1, b0});
        }
    }
    // A triangle at every corner, between the three faces that meet there.
    for (float x : {-1.0f, 1.0f}) {
        for (float y : {-1.0f, 1.0f}) {
            for (float z : {-1.0f, 1.0f}) {
                Vec3 corner = Vec3(x, y, z) * half;
                uint32_t corners[3];
                size_t found = 0;
                for (size_t f = 0; f < 6; ++f) {
                    // No half size is zero, so a corner lies strictly in front of one face of each
                    // opposite pair: exactly three pass, which is all the array holds.
                    if (glm::dot(CubeFaces[f].normal, corner) > 0.0f) {
                        corners[found++] = nearest(f, corner);
                    }
                }
                mesh->indices.insert(mesh->indices.end(), {corners[0], corners[1], corners[2]});
            }
        }
    }
    // Up to 44 triangles on 24 vertices: 12 for the faces, 24 for the bevels and 8 for the
    // corners. At radius zero the last two groups have no area and go, which leaves a plain box.
    Finish(*mesh);
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::BuildPlane(int subdivisions) {
    subdivisions = AtLeast(subdivisions, 1);
    auto mesh = std::make_shared<Mesh>("Plane");
    auto n = static_cast<float>(subdivisions);
    AddGrid(*mesh, subdivisions, subdivisions, [&](int col, int row) {
        Vec2 uv(static_cast<float>(col) / n, static_cast<float>(row) / n);
        // v grows towards -z, so texture coordinate (0, 0) sits at (-0.5, 0, 0.5).
        return Vertex(Vec3(uv.x - 0.5f, 0.0f, 0.5f - uv.y), Vec3(0, 1, 0), uv);
    });
    Finish(*mesh);
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::BuildTorus(float tubeRadius, int segments) {
    segments = AtLeast(segments, 3);
    auto mesh = std::make_shared<Mesh>("Torus");
    constexpr float RingRadius = 0.5f;
    // At the upper limit the hole closes to a point; a thicker tube would pass through itself.
    tubeRadius = std::clamp(tubeRadius, 0.01f, RingRadius);
    int tubeSegments = AtLeast(segments / 2, 3);
    AddGrid(*mesh, segments, tubeSegments, [&](int col, int row) {
        float phi = TwoPi * static_cast<float>(col) / static_cast<float>(segments);
        float theta = TwoPi * static_cast<float>(row) / static_cast<float>(tubeSegments);
        Vec3 centre(RingRadius * std::cos(phi), 0.0f, RingRadius * std::sin(phi));
        // Points away from the tube's centre line: theta 0 faces outwards from the ring, and half
        // a turn later it faces the axis.
        Vec3 normal(std::cos(theta) * std::cos(phi), std::sin(theta), std::cos(theta) * std::sin(phi));
        return Vertex(centre + normal * tubeRadius, normal,
                      Vec2(static_cast<float>(col) / static_cast<float>(segments),
                           static_cast<float>(row) / static_cast<float>(tubeSegments)));
    });
    Finish(*mesh);
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::BuildCone(int segments) {
    segments = AtLeast(segments, 3);
    auto mesh = std::make_shared<Mesh>("Cone");
    constexpr float Radius = 0.5f;
    constexpr float Height = 1.0f;
    AddGrid(*mesh, segments, 1, [&](int col, int row) {
        float phi = TwoPi * (static_cast<float>(col)) / static_cast<float>(segments);
        // The slant's normal: out by the height, up by the radius.
        Vec3 normal(Height * std::cos(phi), Radius, Height * std::sin(phi));
        // The apex is repeated for every column with that column's slant normal, so each side
        // keeps its own shading up to the tip. The normal is square to the slant: (1, 0.5) against
        // the fall (0.5, -1) gives 0.
        float r = row == 0 ? 0.0f : Radius;
        float y = row == 0 ? Height * 0.5f : -Height * 0.5f;
        return Vertex(Vec3(r * std::cos(phi), y, r * std::sin(phi)), normal,
                      Vec2(static_cast<float>(col) / static_cast<float>(segments), row == 0 ? 1.0f : 0.0f));
    });
    AddCap(*mesh, -Height * 0.5f, Radius, false, segments);
    Finish(*mesh);
    return mesh;
}

template <class Build>
std::shared_ptr<const Mesh> MeshFactory::Cached(const std::string& key, Build build) {
    // The key is the only identity a mesh has here, so it must name the shape and every parameter
    // that changes it. A hit returns without calling build.
    auto found = _cache.find(key);
    if (found != _cache.end()) {
        return found->second;
    }
    // Held as const from here on, since every later caller with this key gets the same object.
    std::shared_ptr<const Mesh> built = build();
    _cache.emplace(key, built);
    return built;
}

std::shared_ptr<const Mesh> MeshFactory::Box() {
    return Cached("Box", [] { return BuildBox(); });
}

std::shared_ptr<const Mesh> MeshFactory::RoundedBox(Vec3 size, float radius, int roundSegments) {
    // std::to_string writes six decimals, so sizes that agree that far share one mesh: 0.1 and
    // 0.1000001 both read 0.100000.
    std::string key = "RoundedBox " + std::to_string(size.x) + " " + std::to_string(size.y) + " " +
                      std::to_string(size.z) + " " + std::to_string(radius) + " " +
                      std::to_string(roundSegments);
    return Cached(key, [&] { return BuildRoundedBox(size, radius, roundSegments); });
}

std::shared_ptr<const Mesh> MeshFactory::Sphere(int segments) {
    // The key holds the count as asked for, before the builder raises it to its minimum.
    return Cached("Sphere " + std::to_string(segments), [&] { return BuildSphere(segments); });
}

std::shared_ptr<const Mesh> MeshFactory::Capsule(int segments) {
    return Cached("Capsule " + std::to_string(segments), [&] { return BuildCapsule(segments); });
}

std::shared_ptr<const Mesh> MeshFactory::Cylinder(int segments) {
    return Cached("Cylinder " + std::to_string(segments), [&] { return BuildCylinder(segments); });
}

std::shared_ptr<const Mesh> MeshFactory::Plane(int subdivisions) {
    return Cached("Plane " + std::to_string(subdivisions), [&] { return BuildPlane(subdivisions); });
}

std::shared_ptr<const Mesh> MeshFactory::Torus(float tubeRadius, int segments) {
    return Cached("Torus " + std::to_string(tubeRadius) + " " + std::to_string(segments),
                  [&] { return BuildTorus(tubeRadius, segments); });
}

std::shared_ptr<const Mesh> MeshFactory::Cone(int segments) {
    return Cached("Cone " + std::to_string(segments), [&] { return BuildCone(segments); });
}

template <class Build>
std::shared_ptr<const Mesh> MeshFactory::CachedLevel(const std::string& key, Build build) {
    // The prefix keeps a welded level apart from the plain shape: Sphere(8) still returns the
    // unwelded mesh, with its texture seam intact.
    return Cached("Level " + key, [&] {
        std::shared_ptr<Mesh> mesh = build();
        // Done while the mesh is still editable, after the builder's own Finish. In the 8-segment
        // sphere the nine copies of the top pole become one vertex.
        mesh->WeldVertices();
        return mesh;
    });
}

template <class Make>
std::shared_ptr<const LodChain> MeshFactory::CachedLods(const std::string& key, Make make) {
    auto found = _lods.find(key);
    if (found != _lods.end()) {
        return found->second;
    }
    auto chain = std::make_shared<LodChain>();
    // The chain is filled before it is stored, so no caller finds it half built. Filling it adds
    // to the mesh cache but not to this map.
    make(*chain);
    _lods.emplace(key, chain);
    return chain;
}

std::shared_ptr<const LodChain> MeshFactory::SphereLods() {
    // Holds the coarser levels only, from larger to smaller pixel limits; the default 16-segment
    // sphere is not put in the chain.
    return CachedLods("Sphere", [&](LodChain& chain) {
        chain.Add(CachedLevel("Sphere " + std::to_string(CoarseSegments),
                              [] { return BuildSphere(CoarseSegments); }),
                  CoarseBelowPixels);
        // Eyes and noses a few pixels across: eight faces make the same dot.
        chain.Add(
            CachedLevel("Sphere " + std::to_string(TinySegments), [] { return BuildSphere(TinySegments); }),
            TinyBelowPixels);
    });
}

std::shared_ptr<const LodChain> MeshFactory::CapsuleLods() {
    return CachedLods("Capsule", [&](LodChain& chain) {
        chain.Add(CachedLevel("Capsule " + std::to_string(CoarseSegments),
                              [] { return BuildCapsule(CoarseSegments); }),
                  CoarseBelowPixels);
        // Five sides instead of eight, with two bands to a hemisphere, which is what eight
        // segments give as well.
        chain.Add(CachedLevel("FacetedCapsule " + std::to_string(FacetedSegments),
                              [] { return BuildFacetedCapsule(FacetedSegments); }),
                  FacetedBelowPixels);
    });
}

std::shared_ptr<const LodChain> MeshFactory::CylinderLods() {
    return CachedLods("Cylinder", [&](LodChain& chain) {
        chain.Add(CachedLevel("Cylinder " + std::to_string(CoarseSegments),
                              [] { return BuildCylinder(CoarseSegments); }),
                  CoarseBelowPixels);
        chain.Add(CachedLevel("FacetedCylinder " + std::to_string(FacetedSegments),
                              [] { return BuildFacetedCylinder(FacetedSegments); }),
                  FacetedBelowPixels);
    });
}

std::shared_ptr<const LodChain> MeshFactory::RoundedBoxLods(Vec3 size, float radius) {
    // Serves for the chain and, with a word in front, for both its levels, so each size and radius
    // gets its own set.
    std::string key = "RoundedBox " + std::to_string(size.x) + " " + std::to_string(size.y) + " " +
                      std::to_string(size.z) + " " + std::to_string(radius);
    // The square level is the rounded builder at radius zero, which Finish cuts to 12 triangles.
    // Welding leaves its edges sharp, because the corners differ in normal.
    return CachedLods(key, [&](LodChain& chain) {
        chain.Add(CachedLevel("Chamfered" + key, [&] { return BuildChamferedBox(size, radius); }),
                  CoarseBelowPixels);
        // Square edges once the rounding is about a pixel across.
        chain.Add(CachedLevel("Square" + key, [&] { return BuildRoundedBox(size, 0.0f, 1); }),
                  SquareBelowPixels);
    });
}

} // namespace Platform
