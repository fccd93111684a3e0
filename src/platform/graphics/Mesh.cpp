/*
 * Keeps a mesh's bounds and version in step with its arrays, which callers edit directly. Welding
 * and appending both end in MarkChanged, so they need no further call; an edit by hand does.
 * Sub-meshes are ranges of one index array, and its indices count from the start of one shared
 * vertex array.
 */
#include "platform/graphics/Mesh.h"

#include <array>
#include <atomic>
#include <cstring>
#include <map>

namespace Platform {

namespace {
// Atomic so that meshes made on several threads still get different ids; counting from 1 leaves 0
// unused.
std::atomic<uint64_t> NextMeshId{1};
} // namespace

// Boxes the eight moved corners, so a turn can loosen the fit: -1 to 1 on each axis, turned 45
// degrees about y, becomes about -1.41 to 1.41 in x and z.
Bounds Bounds::Transformed(const Mat4& transform) const {
    Bounds out;
    bool first = true;
    for (int corner = 0; corner < 8; ++corner) {
        Vec3 p((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z);
        Vec3 moved = Vec3(transform * Vec4(p, 1.0f));
        out.min = first ? moved : glm::min(out.min, moved);
        out.max = first ? moved : glm::max(out.max, moved);
        first = false;
    }
    return out;
}

Mesh::Mesh(std::string meshName) : name(std::move(meshName)), _id(NextMeshId.fetch_add(1)) {
}

void Mesh::MarkChanged() {
    ++_version;
    if (vertices.empty()) {
        _bounds = {};
        return;
    }
    _bounds.min = _bounds.max = vertices.front().position;
    for (const MeshVertex& vertex : vertices) {
        _bounds.min = glm::min(_bounds.min, vertex.position);
        _bounds.max = glm::max(_bounds.max, vertex.position);
    }
}

SubMesh Mesh::GetSubMesh(size_t index) const {
    if (subMeshes.empty()) {
        return {0, static_cast<uint32_t>(indices.size())};
    }
    // An index past the end gives an empty range rather than a read out of bounds.
    return index < subMeshes.size() ? subMeshes[index] : SubMesh{};
}

void Mesh::WeldVertices() {
    // Keyed on the bits, so only equal values merge and every triangle keeps its corners' values;
    // adding zero turns -0 into 0, which is the same value.
    // memcpy rather than std::bit_cast, which the browser build's standard library lacks.
    using Key = std::array<uint32_t, 6>;
    const auto bits = [](float value) {
        uint32_t word = 0;
        std::memcpy(&word, &value, sizeof word);
        return word;
    };
    std::map<Key, uint32_t> kept;
    std::vector<uint32_t> remap(vertices.size());
    std::vector<MeshVertex> welded;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const MeshVertex& vertex = vertices[i];
        Key key;
        for (int axis = 0; axis < 3; ++axis) {
            key[static_cast<size_t>(axis)] = bits(vertex.position[axis] + 0.0f);
            key[static_cast<size_t>(axis) + 3] = bits(vertex.normal[axis] + 0.0f);
        }
        // The new index is the kept count before the push, and a repeat keeps the earlier entry:
        // vertices A, B, A give remap 0, 1, 0.
        auto [found, added] = kept.emplace(key, static_cast<uint32_t>(welded.size()));
        if (added) {
            welded.push_back(vertex);
        }
        remap[i] = found->second;
    }
    for (uint32_t& index : indices) {
        index = remap[index];
    }
    vertices = std::move(welded);
    MarkChanged();
}

void Mesh::Append(const Mesh& other, const Mat4& transform, bool asNewSubMesh) {
    // An empty list stands for the whole mesh, so the triangles already here get an explicit range
    // before another is added.
    if (subMeshes.empty() && !indices.empty()) {
        subMeshes.push_back({0, static_cast<uint32_t>(indices.size())});
    }
    if (asNewSubMesh || subMeshes.empty()) {
        subMeshes.push_back({static_cast<uint32_t>(indices.size()), 0});
    }
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring transform turns the winding inside out; swap two corners to keep it.
    bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    auto base = static_cast<uint32_t>(vertices.size());
    for (const MeshVertex& vertex : other.vertices) {
        MeshVertex moved = vertex;
        moved.position = Vec3(transform * Vec4(vertex.position, 1.0f));
        moved.normal = glm::normalize(normalMatrix * vertex.normal);
        vertices.push_back(moved);
    }
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[mirrored ? i + 2 : i + 1]);
        indices.push_back(base + other.indices[mirrored ? i + 1 : i + 2]);
    }
    // Measured to the end of the array, which serves a fresh range and a grown one alike.
    subMeshes.back().indexCount = static_cast<uint32_t>(indices.size()) - subMeshes.back().indexStart;
    MarkChanged();
}

} // namespace Platform
