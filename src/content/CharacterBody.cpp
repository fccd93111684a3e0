/*
 * Keeps one material for each body slot and pushes it to every renderer registered for that slot,
 * so separate parts behave like one renderer with several materials. Setting a slot shares the
 * given material; GetMaterial swaps it for a private clone on first use. A flag for each slot
 * tells the two states apart.
 */
#include "content/CharacterBody.h"

#include "platform/core/Assert.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"

#include <algorithm>
#include <iterator>

namespace Project::Scripts {

namespace {
// SharedMaterial returns a reference, so an out-of-range slot needs an empty pointer that outlives
// the call.
const std::shared_ptr<Platform::Material> NoMaterial;
} // namespace

void CharacterBody::AddPart(Platform::MeshRenderer& renderer, size_t slot) {
    PLATFORM_ASSERT(slot < SlotCount, "a body part wears one of the four slots");
    if (slot >= SlotCount) {
        return;
    }
    _parts.push_back({&renderer, slot});
    renderer.SetSharedMaterial(_slots[slot], 0);
}

const std::shared_ptr<Platform::Material>& CharacterBody::SharedMaterial(size_t slot) const {
    return slot < SlotCount ? _slots[slot] : NoMaterial;
}

void CharacterBody::SetSharedMaterial(std::shared_ptr<Platform::Material> material, size_t slot) {
    if (slot >= SlotCount) {
        return;
    }
    _slots[slot] = std::move(material);
    // Makes the next GetMaterial clone again, so edits made through it do not reach the material
    // just given.
    _instanced[slot] = false;
    Apply(slot);
}

CharacterBody::Materials CharacterBody::SharedMaterials() const {
    Materials materials;
    std::copy(std::begin(_slots), std::end(_slots), materials.begin());
    return materials;
}

void CharacterBody::SetSharedMaterials(std::span<const std::shared_ptr<Platform::Material>> materials) {
    // Stops at the shorter of the two: a span of two changes slots 0 and 1 and leaves the rest.
    for (size_t slot = 0; slot < SlotCount && slot < materials.size(); ++slot) {
        SetSharedMaterial(materials[slot], slot);
    }
}

Platform::Material& CharacterBody::GetMaterial(size_t slot) {
    PLATFORM_ASSERT(slot < SlotCount, "a body has four material slots");
    if (slot >= SlotCount) {
        slot = SlotCount - 1;
    }
    if (!_instanced[slot]) {
        _slots[slot] =
            _slots[slot] ? _slots[slot]->Clone() : std::make_shared<Platform::Material>("Body (Instance)");
        _instanced[slot] = true;
        // The parts still wear the former material until this hands them the new instance.
        Apply(slot);
    }
    return *_slots[slot];
}

CharacterBody::Materials CharacterBody::GetMaterials() {
    for (size_t slot = 0; slot < SlotCount; ++slot) {
        GetMaterial(slot);
    }
    return SharedMaterials();
}

void CharacterBody::Apply(size_t slot) {
    for (const Part& part : _parts) {
        if (part.slot == slot) {
            part.renderer->SetSharedMaterial(_slots[slot], 0);
        }
    }
}

} // namespace Project::Scripts
