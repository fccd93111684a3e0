#pragma once
// The body of a character as one renderer with four material slots (0 pants, 1 shirt, 2 skin,
// 3 shoes), as outfits and spectators dress it. The body is drawn by many small renderers, one per
// rounded part on the bones; each part wears one slot, and this hands a slot's material to every
// part that wears it. GetMaterial gives the body its own copy of a slot's material, shared by its
// parts, so tinting one character leaves the others alone.

#include "platform/core/Component.h"

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace Platform {
class Material;
class MeshRenderer;
} // namespace Platform

namespace Project::Scripts {

class CharacterBody final : public Platform::Component {
public:
    static constexpr size_t PantsSlot = 0;
    static constexpr size_t ShirtSlot = 1;
    static constexpr size_t SkinSlot = 2;
    static constexpr size_t ShoesSlot = 3;
    static constexpr size_t SlotCount = 4;

    struct Part {
        Platform::MeshRenderer* renderer;
        size_t slot;
    };
    // One material per slot, held by the caller: reading and writing them all allocates nothing.
    using Materials = std::array<std::shared_ptr<Platform::Material>, SlotCount>;

    // The part takes the slot's current material at once.
    void AddPart(Platform::MeshRenderer& renderer, size_t slot);
    const std::vector<Part>& Parts() const { return _parts; }

    size_t MaterialCount() const { return SlotCount; }
    const std::shared_ptr<Platform::Material>& SharedMaterial(size_t slot) const;
    void SetSharedMaterial(std::shared_ptr<Platform::Material> material, size_t slot);
    Materials SharedMaterials() const;
    // Slots beyond the list keep their material; entries beyond the slots are ignored.
    void SetSharedMaterials(std::span<const std::shared_ptr<Platform::Material>> materials);
    Platform::Material& GetMaterial(size_t slot);
    // The body's own copy of every slot's material, made where it has none yet.
    Materials GetMaterials();

private:
    void Apply(size_t slot);

    std::vector<Part> _parts;
    std::shared_ptr<Platform::Material> _slots[SlotCount];
    bool _instanced[SlotCount] = {};
};

} // namespace Project::Scripts
