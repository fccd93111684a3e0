/*
 * Keeps one vertex array with its vertex and index buffers per mesh id. Get creates or refreshes
 * an entry on demand, and Sweep deletes entries whose mesh has expired; both, like the destructor,
 * need the GL context current.
 */
#include "platform/render/GpuMeshCache.h"

#include "platform/graphics/Mesh.h"

#include <cstddef>

namespace Platform {

GpuMeshCache::~GpuMeshCache() {
    for (auto& [id, entry] : _entries) {
        Release(entry);
    }
}

void GpuMeshCache::Release(Entry& entry) {
    glDeleteVertexArrays(1, &entry.vertexArray);
    glDeleteBuffers(1, &entry.vertexBuffer);
    glDeleteBuffers(1, &entry.indexBuffer);
    entry = {};
}

// The mesh must not be null. The returned reference survives later insertions into the map, but
// not the Sweep that erases its entry.
const GpuMeshCache::Entry& GpuMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    Entry& entry = _entries[mesh->Id()];
    if (entry.vertexArray != 0 && entry.version == mesh->Version()) {
        return entry;
    }
    if (entry.vertexArray == 0) {
        glGenVertexArrays(1, &entry.vertexArray);
        glGenBuffers(1, &entry.vertexBuffer);
        glGenBuffers(1, &entry.indexBuffer);
        glBindVertexArray(entry.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
        constexpr auto Stride = static_cast<GLsizei>(sizeof(MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, Stride,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, Stride,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, Stride,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
        // Only enabled and set to advance once per instance; their pointers are not set here.
        for (GLuint i = 0; i < InstanceAttributeCount; ++i) {
            glEnableVertexAttribArray(FirstInstanceAttribute + i);
            glVertexAttribDivisor(FirstInstanceAttribute + i, 1);
        }
    } else {
        // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding, so only
        // the vertex buffer is bound again before the upload.
        glBindVertexArray(entry.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(MeshVertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    // Unbinding keeps later index buffer bindings from changing this mesh's vertex array.
    glBindVertexArray(0);
    entry.version = mesh->Version();
    // Held weakly, so the cache does not keep the mesh alive and Sweep can tell when it is gone.
    entry.source = mesh;
    return entry;
}

void GpuMeshCache::Sweep() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.source.expired()) {
            Release(it->second);
            // erase returns the next iterator, so nothing is skipped.
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace Platform
