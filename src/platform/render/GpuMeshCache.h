#pragma once
// Internal to the renderer: the GL copies of meshes, made on first sight, made again when a mesh's
// version moves on, and dropped once nothing holds the mesh any more.
// Each vertex array also enables the per-instance attributes (model and normal matrices, locations
// 3 to 9); the scene pass points them into its instance buffer for each batch.

#include "platform/render/GlApi.h"
#include "platform/render/GlObject.h"

#include <memory>
#include <unordered_map>

namespace Platform {

class Mesh;

class GpuMeshCache {
public:
    struct Entry {
        GlVertexArray vertexArray;
        GlBuffer vertexBuffer;
        GlBuffer indexBuffer;
        uint32_t version = 0;
        std::weak_ptr<const Mesh> source;
    };

    static constexpr GLuint FirstInstanceAttribute = 3;
    static constexpr GLuint InstanceAttributeCount = 7;

    GpuMeshCache() = default;
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    const Entry& Get(const std::shared_ptr<const Mesh>& mesh);
    // Frees the copies of meshes that are gone.
    void Sweep();
    size_t Count() const { return _entries.size(); }

private:
    std::unordered_map<uint64_t, Entry> _entries;
};

} // namespace Platform
