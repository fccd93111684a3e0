/*
 * Holds a renderer's mesh and its material slots, and keeps it listed in the GraphicsWorld while
 * enabled. Each slot remembers whether its material is shared or this renderer's own copy.
 * GetMaterial makes that copy on first use, and the SetShared functions end it by putting a shared
 * material back.
 */
#include "platform/graphics/MeshRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/graphics/GraphicsWorld.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"

namespace Platform {

namespace {
// SharedMaterial returns a reference, so an absent slot needs a null pointer that outlives the
// call.
const std::shared_ptr<Material> NoMaterial;
} // namespace

MeshRenderer& MeshRenderer::AddTo(Object& object, std::shared_ptr<const Mesh> mesh,
                                  std::shared_ptr<Material> material) {
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.SetSharedMaterial(std::move(material));
    return renderer;
}

MeshRenderer::~MeshRenderer() {
    // Null if the renderer was never enabled.
    if (_world) {
        _world->Remove(*this);
    }
}

const std::shared_ptr<Material>& MeshRenderer::SharedMaterial(size_t slot) const {
    return slot < _slots.size() ? _slots[slot].material : NoMaterial;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material, size_t slot) {
    if (slot >= _slots.size()) {
        // Slots skipped over are left without a material: setting slot 2 first leaves 0 and 1
        // null.
        _slots.resize(slot + 1);
    }
    // Clearing the flag makes the next GetMaterial clone again; otherwise it would hand out the
    // shared material for editing.
    _slots[slot] = {std::move(material), false};
}

std::vector<std::shared_ptr<Material>> MeshRenderer::SharedMaterials() const {
    std::vector<std::shared_ptr<Material>> materials;
    materials.reserve(_slots.size());
    for (const Slot& slot : _slots) {
        materials.push_back(slot.material);
    }
    return materials;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _slots.clear();
    for (auto& material : materials) {
        _slots.push_back({std::move(material), false});
    }
}

Material& MeshRenderer::GetMaterial(size_t slot) {
    if (slot >= _slots.size()) {
        _slots.resize(slot + 1);
    }
    // Taken after the resize, which may move the slots.
    Slot& held = _slots[slot];
    if (!held.instanced) {
        held.material =
            held.material ? held.material->Clone() : std::make_shared<Material>("Default (Instance)");
        held.instanced = true;
    }
    return *held.material;
}

std::vector<std::shared_ptr<Material>> MeshRenderer::GetMaterials() {
    // Instances the slots first, so the list returned holds this renderer's own copies.
    for (size_t slot = 0; slot < _slots.size(); ++slot) {
        GetMaterial(slot);
    }
    return SharedMaterials();
}

bool MeshRenderer::IsInstanced(size_t slot) const {
    return slot < _slots.size() && _slots[slot].instanced;
}

Material* MeshRenderer::MaterialForSubMesh(size_t subMesh) const {
    if (_slots.empty()) {
        return nullptr;
    }
    // Sub-meshes beyond the last slot reuse it: with 2 slots, sub-mesh 5 takes slot 1.
    return _slots[subMesh < _slots.size() ? subMesh : _slots.size() - 1].material.get();
}

Bounds MeshRenderer::WorldBounds() const {
    if (!mesh) {
        Vec3 at = GetObject().GetPosition();
        // Without a mesh the bounds shrink to a point at the object's position.
        return {at, at};
    }
    return mesh->GetBounds().Transformed(GetObject().GetLocalToWorld());
}

void MeshRenderer::OnEnable() {
    _world = &GetEngine().System<GraphicsWorld>();
    _world->Add(*this);
}

void MeshRenderer::OnDisable() {
    if (_world) {
        _world->Remove(*this);
    }
}

} // namespace Platform
