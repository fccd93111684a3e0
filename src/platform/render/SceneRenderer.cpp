/*
 * Draws the scene's meshes with instancing, and soft round shadows beneath them. DrawOpaque starts
 * the frame: it moves to the next instance buffer, and Collect culls the renderers and sorts their
 * sub-meshes into an opaque and a blended list. Each list is cut into batches of alike neighbours,
 * and DrawBatches uploads their matrices and issues one draw per batch. DrawTransparent uses the
 * blended list and the same instance buffer, so it must follow DrawOpaque in the same frame. The
 * items hold plain pointers to cache entries and materials, which have to stay alive until then.
 */
#include "platform/render/SceneRenderer.h"

#include "platform/core/Object.h"
#include "platform/graphics/GraphicsWorld.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/LodChain.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/PoseSnapshot.h"
#include "platform/render/RenderView.h"
#include "platform/render/ShaderSources.h"

#include <algorithm>
#include <cstddef>

namespace Platform {

namespace {

// One shared instance, because batches are formed by comparing material addresses: sub-meshes
// without a material can then be drawn together.
const Material& FallbackMaterial() {
    static const Material fallback("Default", Vec4(0.8f, 0.8f, 0.8f, 1.0f));
    return fallback;
}

// The corners of a unit quad, as two triangles.
constexpr float QuadCorners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};

} // namespace

// The matte and glossy programs come from the same sources and differ by the GLOSSY define, so one
// loop can look up the same uniform names in both. On a failed build it returns before any buffer
// is made, and the renderer must not be used.
bool SceneRenderer::Create(GlslDialect dialect, std::string& error) {
    using namespace ShaderSources;
    if (!_matte.program.Build(dialect, "lit", LitVertex, LitFragment, error) ||
        !_glossy.program.Build(dialect, "glossy lit", LitVertex, LitFragment, error, "#define GLOSSY\n") ||
        !_blob.Build(dialect, "blob shadow", BlobVertex, BlobFragment, error)) {
        return false;
    }
    for (LitProgram* lit : {&_matte, &_glossy}) {
        const ShaderProgram& p = lit->program;
        lit->viewProjection = p.Uniform("u_viewProjection");
        lit->color = p.Uniform("u_color");
        lit->emission = p.Uniform("u_emission");
        lit->smoothness = p.Uniform("u_smoothness");
        lit->unlit = p.Uniform("u_unlit");
        lit->toSun = p.Uniform("u_toSun");
        lit->sunColor = p.Uniform("u_sunColor");
        lit->skyColor = p.Uniform("u_skyColor");
        lit->groundColor = p.Uniform("u_groundColor");
        lit->cameraPosition = p.Uniform("u_cameraPosition");
    }
    _blobViewProjection = _blob.Uniform("u_viewProjection");
    _blobGroundHeight = _blob.Uniform("u_groundHeight");

    for (InstanceBuffer& ring : _instanceRing) {
        ring.buffer.Create();
    }
    _blobArray.Create();
    _blobQuad.Create();
    _blobInstances.Create();
    glBindVertexArray(_blobArray);
    glBindBuffer(GL_ARRAY_BUFFER, _blobQuad);
    glBufferData(GL_ARRAY_BUFFER, sizeof(QuadCorners), QuadCorners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, _blobInstances);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vec4), nullptr);
    // Advances once per instance, so the six corners of a quad share one Vec4: centre x, centre z,
    // radius and opacity.
    glVertexAttribDivisor(1, 1);
    glBindVertexArray(0);
    return true;
}

// Makes two passes over the renderers, because the occluders must all be known before anything is
// tested against them. A renderer then passes the frustum test, the occluder test and the choice
// of detail level, in that order, and adds one item per sub-mesh that has indices. The culling
// uses the bounds of the full mesh, whichever level is drawn.
void SceneRenderer::Collect(const GraphicsWorld& world, const RenderView& view) {
    _opaque.clear();
    _blended.clear();
    _occluders.clear();
    for (MeshRenderer* renderer : world.Renderers()) {
        if (!renderer->occluder || !renderer->visible || !renderer->mesh) {
            continue;
        }
        // A single blended sub-mesh rules the renderer out as an occluder, since what lies behind
        // would show through it. A missing material counts as opaque.
        bool opaque = true;
        for (size_t s = 0; s < renderer->mesh->SubMeshCount(); ++s) {
            const Material* material = renderer->MaterialForSubMesh(s);
            opaque = opaque && (!material || !material->IsBlended());
        }
        ScreenOccluder occluder;
        if (opaque &&
            occluder.Set(renderer->mesh->GetBounds(), view.poses->LocalToWorld(renderer->GetObject()),
                         view.viewProjection, view.cameraPosition, view.cameraForward)) {
            _occluders.push_back(occluder);
        }
    }
    for (MeshRenderer* renderer : world.Renderers()) {
        if (!renderer->visible || !renderer->mesh || renderer->mesh->indices.empty()) {
            continue;
        }
        Mat4 model = view.poses->LocalToWorld(renderer->GetObject());
        Bounds bounds = renderer->mesh->GetBounds().Transformed(model);
        // The box's diagonal, so half of it is the radius of a ball around the whole box: a 2x1x2
        // box has a diagonal of 3 and is tested as a ball of 1.5.
        float diameter = glm::length(bounds.Size());
        if (!view.Sees(bounds.Center(), 0.5f * diameter)) {
            continue;
        }
        bool hidden = false;
        for (const ScreenOccluder& occluder : _occluders) {
            // Once one occluder hides the object, the || skips the test for the remaining ones.
            hidden = hidden || occluder.Hides(renderer->mesh->GetBounds(), model, view.viewProjection,
                                              view.cameraPosition, view.cameraForward);
        }
        if (hidden) {
            continue;
        }
        // Distance along the view direction, not the straight line to the eye, so objects on a
        // plane facing the camera share one depth.
        float depth = glm::dot(bounds.Center() - view.cameraPosition, view.cameraForward);
        // A pointer to the shared_ptr avoids a copy and its reference count; the cache needs the
        // shared_ptr itself, for the weak_ptr it keeps.
        const std::shared_ptr<const Mesh>* drawn = &renderer->mesh;
        if (renderer->lods) {
            float pixels =
                LodChain::PixelsAcross(diameter, depth, view.projection[1][1], view.viewportHeight);
            drawn = &renderer->lods->Choose(renderer->mesh, pixels);
        }
        const Mesh& mesh = **drawn;
        // The items keep this entry's address. An unordered_map leaves its elements in place as it
        // grows, so later meshes do not disturb it, but erasing the entry would.
        const GpuMeshCache::Entry& gpu = _meshes.Get(*drawn);
        // A negative determinant means the winding is turned over: a scale of (-1, 1, 1) gives -1,
        // while (-1, -1, 1) gives 1 and counts as unmirrored.
        bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
        size_t subMeshes = mesh.SubMeshCount();
        for (size_t s = 0; s < subMeshes; ++s) {
            SubMesh sub = mesh.GetSubMesh(s);
            if (sub.indexCount == 0) {
                continue;
            }
            const Material* material = renderer->MaterialForSubMesh(s);
            if (!material) {
                material = &FallbackMaterial();
            }
            Item item{&gpu, material, sub.indexStart, sub.indexCount, mirrored, depth, model};
            (material->IsBlended() ? _blended : _opaque).push_back(item);
        }
    }
}

// Unlit materials get the matte program however smooth they are, so the glossy one is spent just
// on lit surfaces at or above the threshold.
const SceneRenderer::LitProgram& SceneRenderer::ProgramFor(const Material& material) const {
    bool glossy =
        material.shading == MaterialShading::Lit && material.smoothness >= Material::PerPixelHighlight;
    return glossy ? _glossy : _matte;
}

// The uniforms go to whichever program is current, so `lit` must already be in use. Culling and
// blending are set both ways, on and off, so nothing carries over from the material before.
void SceneRenderer::ApplyMaterial(const LitProgram& lit, const Material& material) const {
    glUniform4fv(lit.color, 1, &material.color[0]);
    glUniform3fv(lit.emission, 1, &material.emission[0]);
    glUniform1f(lit.smoothness, material.smoothness);
    glUniform1i(lit.unlit, material.shading == MaterialShading::Unlit ? 1 : 0);
    if (material.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
    }
    switch (material.blend) {
    case MaterialBlend::Opaque:
        glDisable(GL_BLEND);
        break;
    case MaterialBlend::Transparent:
        glEnable(GL_BLEND);
        // Alpha has factors of its own so that an opaque target stays opaque: 0.5 drawn over 1
        // gives 0.5 + 1 * 0.5 = 1. With the colour factors it would drop to 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case MaterialBlend::Additive:
        glEnable(GL_BLEND);
        // Adds light to the colour and leaves the target's alpha as it was.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    }
}

// Joins neighbours only and never reorders, so the caller's sort decides how much is batched:
// items A A B A become the ranges (0, 2), (2, 1) and (3, 1). A batch takes the depth of its
// nearest item.
void SceneRenderer::MakeBatches(const std::vector<Item>& items) {
    _batches.clear();
    size_t start = 0;
    while (start < items.size()) {
        const Item& first = items[start];
        size_t end = start + 1;
        float depth = first.depth;
        while (end < items.size() && items[end].gpu == first.gpu && items[end].material == first.material &&
               items[end].indexStart == first.indexStart && items[end].mirrored == first.mirrored) {
            depth = std::min(depth, items[end].depth);
            ++end;
        }
        _batches.push_back({start, end - start, depth});
        start = end;
    }
}

// Writes the matrices in the order of the batches, which may differ from that of the items once
// the batches are sorted. The draw loop walks the same order and moves `offset` on by each batch's
// count, so the two loops must stay in step.
void SceneRenderer::DrawBatches(const std::vector<Item>& items, const RenderView& view) {
    if (_batches.empty()) {
        return;
    }
    _instances.resize(items.size());
    size_t written = 0;
    for (const Batch& batch : _batches) {
        for (size_t i = batch.first; i < batch.first + batch.count; ++i) {
            const Mat4& model = items[i].model;
            // The inverse transpose keeps normals upright under uneven scale: a model scaled by
            // (2, 1, 1) scales its normals by (0.5, 1, 1).
            glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
            Instance& instance = _instances[written++];
            for (int c = 0; c < 4; ++c) {
                instance.model[c] = model[c];
            }
            for (int c = 0; c < 3; ++c) {
                instance.normal[c] = normal[c];
            }
        }
    }
    // Each frame writes one buffer of a ring that only ever grows, past what the earlier passes of
    // the frame wrote: no draw still to run reads what is overwritten, and the driver allocates
    // nothing once the largest crowd has been seen.
    InstanceBuffer& ring = _instanceRing[_ringSlot];
    // Counted in instances, not bytes. With 1000 of 1024 used and 100 to write, 1100 does not fit,
    // so the store grows to 2048 and writing starts again at 0. The very first write gets at least
    // 1024.
    if (ring.used + written > ring.capacity) {
        size_t capacity = std::max<size_t>(2 * ring.capacity, ring.used + written);
        capacity = std::max<size_t>(capacity, 1024);
        glBindBuffer(GL_ARRAY_BUFFER, ring.buffer);
        // A bigger store loses what the frame's earlier passes wrote, which their draws may still
        // read: the driver keeps the old store alive for them.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(Instance)), nullptr,
                     GL_DYNAMIC_DRAW);
        ring.capacity = capacity;
        ring.used = 0;
    }
    glBindBuffer(GL_ARRAY_BUFFER, ring.buffer);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(ring.used * sizeof(Instance)),
                    static_cast<GLsizeiptr>(written * sizeof(Instance)), _instances.data());
    size_t offset = ring.used;
    ring.used += written;

    // Uniform values belong to a program, so both get the frame's values up front and the loop
    // below can switch freely.
    for (const LitProgram* lit : {&_matte, &_glossy}) {
        lit->program.Use();
        glUniformMatrix4fv(lit->viewProjection, 1, GL_FALSE, &view.viewProjection[0][0]);
        glUniform3fv(lit->toSun, 1, &view.toSun[0]);
        glUniform3fv(lit->sunColor, 1, &view.sunColor[0]);
        glUniform3fv(lit->skyColor, 1, &view.skyColor[0]);
        glUniform3fv(lit->groundColor, 1, &view.groundColor[0]);
        glUniform3fv(lit->cameraPosition, 1, &view.cameraPosition[0]);
    }

    const LitProgram* used = nullptr;
    const Material* applied = nullptr;
    for (const Batch& batch : _batches) {
        const Item& first = items[batch.first];
        const LitProgram& lit = ProgramFor(*first.material);
        if (&lit != used) {
            lit.program.Use();
            used = &lit;
            // The new program has not been given this material's values, so they must be sent.
            applied = nullptr;
        }
        if (first.material != applied) {
            ApplyMaterial(lit, *first.material);
            applied = first.material;
        }
        // The view flips z, so the game's outward faces reach the screen clockwise; a mirrored
        // object flips them once more.
        glFrontFace(first.mirrored ? GL_CCW : GL_CW);
        glBindVertexArray(first.gpu->vertexArray);
        // glVertexAttribPointer records the buffer bound at that moment in the mesh's vertex
        // array. The pointers are set for every batch because the buffer and the offset change,
        // and the same mesh may appear in several batches. Moving the pointers stands in for a
        // base instance, which GL 3.3 and GLES 3.0 draws do not take.
        glBindBuffer(GL_ARRAY_BUFFER, ring.buffer);
        auto base = static_cast<uintptr_t>(offset * sizeof(Instance));
        // A matrix attribute takes one location per column: the model fills 3 to 6 and the normal
        // matrix 7 to 9.
        for (GLuint c = 0; c < 4; ++c) {
            glVertexAttribPointer(
                GpuMeshCache::FirstInstanceAttribute + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                reinterpret_cast<const void*>(base + offsetof(Instance, model) + c * sizeof(Vec4)));
        }
        for (GLuint c = 0; c < 3; ++c) {
            glVertexAttribPointer(
                GpuMeshCache::FirstInstanceAttribute + 4 + c, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                reinterpret_cast<const void*>(base + offsetof(Instance, normal) + c * sizeof(Vec3)));
        }
        // The index offset is in bytes, four per index: a sub-mesh starting at index 36 begins at
        // byte 144.
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(first.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(static_cast<uintptr_t>(first.indexStart) * 4u),
                                static_cast<GLsizei>(batch.count));
        ++_drawCalls;
        // 36 indices drawn for 10 instances count as 36 / 3 * 10 = 120 triangles.
        _triangles += static_cast<int>(first.indexCount / 3 * batch.count);
        offset += batch.count;
    }
    // Unbinding keeps later buffer and attribute calls from changing the last mesh's vertex array.
    glBindVertexArray(0);
    glFrontFace(GL_CCW);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

void SceneRenderer::DrawOpaque(const GraphicsWorld& world, const RenderView& view) {
    // Every 120th frame, and before Collect: sweeping later could free entries the new items point
    // to.
    if (++_frame % 120 == 0) {
        _meshes.Sweep();
    }
    // The slot moves once per frame, here; DrawTransparent appends to the same buffer after the
    // opaque instances.
    _ringSlot = (_ringSlot + 1) % InstanceRingSize;
    _instanceRing[_ringSlot].used = 0;
    Collect(world, view);
    // Alike items side by side, so they batch; the batches then go near to far within a draw
    // order, so the depth test spares the pixels of what lies behind. Keys, never addresses: two
    // runs draw in one order, and surfaces at one depth come out the same.
    std::sort(_opaque.begin(), _opaque.end(), [](const Item& a, const Item& b) {
        if (a.material->drawOrder != b.material->drawOrder) {
            return a.material->drawOrder < b.material->drawOrder;
        }
        if (a.material->Id() != b.material->Id()) {
            return a.material->Id() < b.material->Id();
        }
        if (a.gpu->vertexArray != b.gpu->vertexArray) {
            return a.gpu->vertexArray < b.gpu->vertexArray;
        }
        if (a.indexStart != b.indexStart) {
            return a.indexStart < b.indexStart;
        }
        return a.mirrored < b.mirrored;
    });
    MakeBatches(_opaque);
    // Moves the batches and not the items, whose ranges must stay where they are. The draw order
    // is compared first, so a far batch with a lower order still goes before a near one. Being
    // stable, the sort keeps ties in the order of the keys above.
    std::stable_sort(_batches.begin(), _batches.end(), [this](const Batch& a, const Batch& b) {
        int orderA = _opaque[a.first].material->drawOrder;
        int orderB = _opaque[b.first].material->drawOrder;
        return orderA != orderB ? orderA < orderB : a.depth < b.depth;
    });
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    DrawBatches(_opaque, view);
}

// Places a flat quad on the ground under each visible caster and draws them all in one instanced
// call. There is no frustum or occluder test here, since a shadow can be in view when its object
// is not.
void SceneRenderer::DrawBlobShadows(const GraphicsWorld& world, const RenderView& view) {
    _blobs.clear();
    for (MeshRenderer* renderer : world.Renderers()) {
        if (!renderer->visible || !renderer->castsBlobShadow) {
            continue;
        }
        // With a mesh, the bounds follow the snapshot's pose, so the shadow stays under the object
        // as it is drawn between steps.
        Bounds bounds =
            renderer->mesh
                ? renderer->mesh->GetBounds().Transformed(view.poses->LocalToWorld(renderer->GetObject()))
                : renderer->WorldBounds();
        Vec3 size = bounds.Size();
        // A radius set on the renderer wins; otherwise a footprint of 2 by 1 gives 0.55 * 2 = 1.1.
        float radius =
            renderer->blobShadowRadius > 0.0f ? renderer->blobShadowRadius : 0.55f * std::max(size.x, size.z);
        float height = bounds.min.y - view.groundHeight;
        // An object sunk more than a quarter of a unit has no shadow; a shallower dip is treated
        // as touching the ground.
        if (radius <= 0.0f || height < -0.25f) {
            continue;
        }
        // Higher up: a wider, fainter shadow.
        height = std::max(0.0f, height);
        // At height 2 and strength 0.45 the opacity is 0.45 / 2 = 0.225 and the radius grows by a
        // factor of 1.24.
        float opacity = view.shadowStrength / (1.0f + 0.5f * height);
        _blobs.emplace_back(bounds.Center().x, bounds.Center().z, radius * (1.0f + 0.12f * height), opacity);
    }
    if (_blobs.empty()) {
        return;
    }
    _blob.Use();
    glUniformMatrix4fv(_blobViewProjection, 1, GL_FALSE, &view.viewProjection[0][0]);
    // The small lift, with the polygon offset below, keeps the quad from flickering against a
    // ground at the same height.
    glUniform1f(_blobGroundHeight, view.groundHeight + 0.01f);
    glEnable(GL_DEPTH_TEST);
    // Shadows are tested against depth but write none, so overlapping ones blend instead of
    // cutting each other off.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    glBindVertexArray(_blobArray);
    glBindBuffer(GL_ARRAY_BUFFER, _blobInstances);
    // Grows to at least double and never shrinks: 100 blobs with room for 64 make room for 128.
    if (_blobs.size() > _blobCapacity) {
        _blobCapacity = std::max<size_t>(2 * _blobCapacity, std::max<size_t>(_blobs.size(), 64));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_blobCapacity * sizeof(Vec4)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_blobs.size() * sizeof(Vec4)), _blobs.data());
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(_blobs.size()));
    ++_drawCalls;
    _triangles += static_cast<int>(2 * _blobs.size());
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

// Blending needs far before near, so depth alone sets the order and the draw order of the material
// plays no part. The batches are left unsorted for the same reason, and only alike items that are
// neighbours in depth share a draw.
void SceneRenderer::DrawTransparent(const RenderView& view) {
    std::stable_sort(_blended.begin(), _blended.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
    MakeBatches(_blended);
    glEnable(GL_DEPTH_TEST);
    // Without depth writes, a blended surface cannot hide another one drawn after it; opaque
    // meshes in front still cover both.
    glDepthMask(GL_FALSE);
    DrawBatches(_blended, view);
    glDepthMask(GL_TRUE);
}

} // namespace Platform
