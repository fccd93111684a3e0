#pragma once
// Triangles on the CPU: vertices with normals and texture coordinates, indices, and sub-meshes
// that each take one material slot of a renderer. The renderer uploads a mesh on first sight and
// again whenever its version changes, so edit the arrays, then call MarkChanged().
//
// Winding: seen from the side the normal points to, a triangle's corners run counter-clockwise
// when the frame is drawn right-handed, i.e. cross(b - a, c - a) points along the normal.

#include "platform/core/Math.h"
#include "platform/graphics/Bounds.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

struct MeshVertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec2 uv{0.0f};
};

struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
};

class Mesh {
public:
    explicit Mesh(std::string meshName = {});

    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    // Empty means one sub-mesh over every index.
    std::vector<SubMesh> subMeshes;

    // Unique for the life of the process; the renderer keys its buffers on it.
    uint64_t Id() const { return _id; }
    uint32_t Version() const { return _version; }
    // After editing the arrays: bounds are recomputed and the renderer uploads again.
    void MarkChanged();

    const Bounds& GetBounds() const { return _bounds; }
    size_t SubMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }
    SubMesh GetSubMesh(size_t index) const;
    size_t TriangleCount() const { return indices.size() / 3; }

    // Merges the vertices of one position and normal into the first of them: a driver shades a
    // vertex once per index, never per value, so a lathe's poles or a box's folded grid cost a
    // corner each. Texture coordinates are the first's, so weld only what is drawn untextured.
    void WeldVertices();

    // Adds another mesh's triangles moved by `transform`; as a new sub-mesh or into the last one.
    void Append(const Mesh& other, const Mat4& transform, bool asNewSubMesh);

private:
    uint64_t _id;
    uint32_t _version = 1;
    Bounds _bounds;
};

} // namespace Platform
