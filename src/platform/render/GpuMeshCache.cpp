/*
 * Keeps a GPU copy of each mesh, found by its id and uploaded again when its version changes. Get
 * does the upload on demand, and Sweep drops copies whose mesh is gone.
 */
#include "platform/render/GpuMeshCache.h"

#include "platform/graphics/Mesh.h"

#include <cstddef>

namespace Platform {

const GpuMeshCache::Entry& GpuMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    Entry& entry = _entries[mesh->Id()];
    if (entry.vertexArray != 0 && entry.version == mesh->Version()) {
        return entry;
    }
    if (entry.vertexArray == 0) {
        entry.vertexArray.Create();
        entry.vertexBuffer.Create();
        entry.indexBuffer.Create();
        glBindVertexArray(entry.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
        // The vertex array remembers its index buffer, so the update path below rebinds only the
        // vertex buffer.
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
        // Enabled per instance but given no pointers here; those must be set before drawing with
        // this array.
        for (GLuint i = 0; i < InstanceAttributeCount; ++i) {
            glEnableVertexAttribArray(FirstInstanceAttribute + i);
            glVertexAttribDivisor(FirstInstanceAttribute + i, 1);
        }
    } else {
        glBindVertexArray(entry.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(MeshVertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    // Unbound so that a later index buffer binding cannot alter this entry.
    glBindVertexArray(0);
    entry.version = mesh->Version();
    entry.source = mesh;
    return entry;
}

// Needed because an entry does not keep its mesh alive. References from Get to an erased entry
// become invalid; erase returns the next iterator, so the loop advances only when keeping one.
void GpuMeshCache::Sweep() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.source.expired()) {
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace Platform
