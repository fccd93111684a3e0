#pragma once
// Procedural meshes: each shape is built once per set of parameters and shared by every renderer
// that asks for it. All are centred on the origin, in metres, with y up (the faceted shapes have the
// round ones' size, but an odd polygon's bounds are a little off centre along z):
//   Box          1 x 1 x 1
//   RoundedBox   the given size, edges and corners rounded by `radius`
//   Sphere       diameter 1
//   Capsule      radius 0.5, height 2 along y (the hemispheres included)
//   Cylinder     radius 0.5, height 2 along y, capped
//   Plane        1 x 1 in x and z, facing +y
//   Torus        ring radius 0.5 to the tube's centre, tube radius as given, in the x-z plane
//   Cone         base radius 0.5 at y = -0.5, apex at y = +0.5, base capped
// The Build functions make a fresh, editable mesh; the members hand out the shared one. The Lods
// members hand out shared chains of coarser versions of the default shapes, for renderers of things
// that are often small on the screen (the crowd's body parts); their meshes are welded (see
// Mesh::WeldVertices), as nothing that small is textured.

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"

#include <map>
#include <memory>
#include <string>

namespace Platform {

class Engine;
class LodChain;
class Mesh;

class MeshFactory final : public EngineSystem {
public:
    static constexpr SystemOrder Order = SystemOrder::Assets;

    // Enough for props a few dozen pixels across on a phone; every triangle costs on a software
    // rasteriser.
    static constexpr int DefaultSegments = 16;     // around the round shapes
    static constexpr int DefaultRoundSegments = 2; // along each rounded edge
    // Below this size on the screen (pixels across) a round shape drops to 8 segments and a rounded
    // box to one step along its edges: a polygon's edge then strays under half a pixel from the
    // true outline. Multiples of four keep the full extent on every axis.
    static constexpr float CoarseBelowPixels = 40.0f;
    static constexpr int CoarseSegments = 8;
    static constexpr float SquareBelowPixels = 16.0f; // a rounded box's plain box
    static constexpr float TinyBelowPixels = 8.0f;    // a sphere's four segments
    static constexpr int TinySegments = 4;
    // Below this a capsule or cylinder drops to five faceted sides: a limb is then a few pixels wide.
    static constexpr float FacetedBelowPixels = 24.0f;
    static constexpr int FacetedSegments = 5;

    explicit MeshFactory(Engine&) {}

    std::shared_ptr<const Mesh> Box();
    std::shared_ptr<const Mesh> RoundedBox(Vec3 size, float radius, int roundSegments = DefaultRoundSegments);
    std::shared_ptr<const Mesh> Sphere(int segments = DefaultSegments);
    std::shared_ptr<const Mesh> Capsule(int segments = DefaultSegments);
    std::shared_ptr<const Mesh> Cylinder(int segments = DefaultSegments);
    std::shared_ptr<const Mesh> Plane(int subdivisions = 1);
    std::shared_ptr<const Mesh> Torus(float tubeRadius = 0.15f, int segments = DefaultSegments);
    std::shared_ptr<const Mesh> Cone(int segments = DefaultSegments);

    // Levels of detail for the default Sphere, Capsule and Cylinder and for RoundedBox(size, radius).
    std::shared_ptr<const LodChain> SphereLods();
    std::shared_ptr<const LodChain> CapsuleLods();
    std::shared_ptr<const LodChain> CylinderLods();
    std::shared_ptr<const LodChain> RoundedBoxLods(Vec3 size, float radius);

    static std::shared_ptr<Mesh> BuildBox();
    static std::shared_ptr<Mesh> BuildRoundedBox(Vec3 size, float radius, int roundSegments);
    static std::shared_ptr<Mesh> BuildSphere(int segments);
    static std::shared_ptr<Mesh> BuildCapsule(int segments);
    static std::shared_ptr<Mesh> BuildCylinder(int segments);
    static std::shared_ptr<Mesh> BuildPlane(int subdivisions);
    static std::shared_ptr<Mesh> BuildTorus(float tubeRadius, int segments);
    static std::shared_ptr<Mesh> BuildCone(int segments);
    // Few-sided stand-ins for the round shapes, for when they are a few pixels across. An odd
    // number of sides is nearly as wide from every side, and the sides are pushed out until the
    // polygon's mean width is the circle's (its perimeter over pi), so a thin limb covers the pixels
    // the round one would. One vertex of each ring points along +z, where a spectator faces.
    static std::shared_ptr<Mesh> BuildFacetedCapsule(int segments);
    static std::shared_ptr<Mesh> BuildFacetedCylinder(int segments);
    // A rounded box's stand-in with one flat bevel an edge and a triangle a corner. The bevel is
    // set back less than the radius, so that it cuts off as much of the square edge as the rounding
    // does.
    static std::shared_ptr<Mesh> BuildChamferedBox(Vec3 size, float radius);
    // How far a polygon of `segments` sides inscribed in a circle must be scaled for its mean
    // width to be the circle's.
    static float MeanWidthScale(int segments);

    size_t CachedCount() const { return _cache.size(); }

private:
    template <class Build>
    std::shared_ptr<const Mesh> Cached(const std::string& key, Build build);

    // A level of detail: built apart from the shared shape of the same parameters, and welded.
    template <class Build>
    std::shared_ptr<const Mesh> CachedLevel(const std::string& key, Build build);

    template <class Make>
    std::shared_ptr<const LodChain> CachedLods(const std::string& key, Make make);

    std::map<std::string, std::shared_ptr<const Mesh>> _cache;
    std::map<std::string, std::shared_ptr<const LodChain>> _lods;
};

} // namespace Platform
