#pragma once
// Draws a mesh at its object's transform, sub-mesh i with material slot i (the last slot serves
// any sub-meshes beyond the list).
//
// Slots hold shared materials until a renderer asks for its own: GetMaterial(slot) swaps the slot
// for a private instance on first use and returns that, so tinting one object leaves the others
// alone. SharedMaterial(slot) is whatever the slot draws with, instance or not.

#include "platform/core/Component.h"
#include "platform/graphics/Bounds.h"

#include <memory>
#include <vector>

namespace Platform {

class GraphicsWorld;
class LodChain;
class Material;
class Mesh;

class MeshRenderer final : public Component {
public:
    // A new renderer on `object` drawing `mesh` with one shared material: what builders mostly want.
    static MeshRenderer& AddTo(Object& object, std::shared_ptr<const Mesh> mesh,
                               std::shared_ptr<Material> material);

    ~MeshRenderer() override;

    std::shared_ptr<const Mesh> mesh;
    // Coarser meshes drawn instead while the object is small on the screen; none: always `mesh`.
    std::shared_ptr<const LodChain> lods;
    bool visible = true;
    bool castsBlobShadow = false; // a soft dark disc on the ground under the object
    // A solid, opaque box (its mesh's bounds filled): what lies wholly behind it is not drawn.
    bool occluder = false;
    float blobShadowRadius = 0.0f; // metres; 0 sizes it from the object's bounds

    size_t MaterialCount() const { return _slots.size(); }
    // The material a slot draws with; null for a slot that does not exist.
    const std::shared_ptr<Material>& SharedMaterial(size_t slot = 0) const;
    void SetSharedMaterial(std::shared_ptr<Material> material, size_t slot = 0);
    std::vector<std::shared_ptr<Material>> SharedMaterials() const;
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // This renderer's own copy of a slot's material, made on first use. A missing slot gets a new
    // white material. Never null.
    Material& GetMaterial(size_t slot = 0);
    // Instances of every slot, made where needed.
    std::vector<std::shared_ptr<Material>> GetMaterials();
    bool IsInstanced(size_t slot) const;

    // The material a sub-mesh draws with (the last slot past the list's end); null when there are
    // no slots.
    Material* MaterialForSubMesh(size_t subMesh) const;
    // The mesh's bounds in the world; empty at the object's position without a mesh.
    Bounds WorldBounds() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Slot {
        std::shared_ptr<Material> material;
        bool instanced = false;
    };

    std::vector<Slot> _slots;
    GraphicsWorld* _world = nullptr;
};

} // namespace Platform
