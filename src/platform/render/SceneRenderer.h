#pragma once
// Internal to the renderer: the world's meshes. Opaque sub-meshes are sorted by material and mesh
// and drawn as instanced batches (a crowd of spectators sharing materials costs a few draws);
// then the blob shadows; then blended sub-meshes far to near.

#include "platform/core/Math.h"
#include "platform/graphics/ScreenOccluder.h"
#include "platform/render/GlObject.h"
#include "platform/render/GpuMeshCache.h"
#include "platform/render/ShaderProgram.h"

#include <cstdint>
#include <vector>

namespace Platform {

class GraphicsWorld;
class Material;
struct RenderView;

class SceneRenderer {
public:
    SceneRenderer() = default;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Create(GlslDialect dialect, std::string& error);
    // Depth test on, depth writes as each step needs; leaves blending off.
    void DrawOpaque(const GraphicsWorld& world, const RenderView& view);
    void DrawBlobShadows(const GraphicsWorld& world, const RenderView& view);
    void DrawTransparent(const RenderView& view);

    int DrawCalls() const { return _drawCalls; }
    int Triangles() const { return _triangles; }
    void ResetCounters() {
        _drawCalls = 0;
        _triangles = 0;
    }
    GpuMeshCache& Meshes() { return _meshes; }

private:
    struct Instance {
        Vec4 model[4];
        Vec3 normal[3];
    };
    struct Item {
        const GpuMeshCache::Entry* gpu;
        const Material* material;
        uint32_t indexStart;
        uint32_t indexCount;
        bool mirrored;
        float depth; // along the camera's forward
        Mat4 model;
    };
    // Consecutive items that one instanced draw covers.
    struct Batch {
        size_t first;
        size_t count;
        float depth; // of its nearest item
    };
    // One frame's instance data; a frame's buffer is written again only frames later, when the
    // draws that read it are long done.
    struct InstanceBuffer {
        GlBuffer buffer;
        size_t capacity = 0; // instances
        size_t used = 0;
    };
    static constexpr size_t InstanceRingSize = 3;
    struct LitProgram {
        ShaderProgram program;
        GLint viewProjection, color, emission, smoothness, unlit, toSun, sunColor, skyColor, groundColor,
            cameraPosition;
    };

    void Collect(const GraphicsWorld& world, const RenderView& view);
    // Items are in draw order; consecutive ones alike become one batch.
    void MakeBatches(const std::vector<Item>& items);
    void DrawBatches(const std::vector<Item>& items, const RenderView& view);
    const LitProgram& ProgramFor(const Material& material) const;
    void ApplyMaterial(const LitProgram& lit, const Material& material) const;

    LitProgram _matte;
    LitProgram _glossy;
    ShaderProgram _blob;
    GpuMeshCache _meshes;
    InstanceBuffer _instanceRing[InstanceRingSize];
    size_t _ringSlot = 0;
    GlVertexArray _blobArray;
    GlBuffer _blobQuad;
    GlBuffer _blobInstances;
    size_t _blobCapacity = 0;
    std::vector<ScreenOccluder> _occluders;
    std::vector<Item> _opaque;
    std::vector<Item> _blended;
    std::vector<Batch> _batches;
    std::vector<Instance> _instances;
    std::vector<Vec4> _blobs;
    int _drawCalls = 0;
    int _triangles = 0;
    int _frame = 0;

    GLint _blobViewProjection = -1;
    GLint _blobGroundHeight = -1;
};

} // namespace Platform
