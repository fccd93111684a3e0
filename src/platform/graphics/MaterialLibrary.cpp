/*
 * Maps names to shared materials.
 */
#include "platform/graphics/MaterialLibrary.h"

#include "platform/core/Assert.h"
#include "platform/graphics/Material.h"

namespace Platform {

std::shared_ptr<Material> MaterialLibrary::Register(std::shared_ptr<Material> material) {
    PLATFORM_ASSERT(material && !material->name.empty(), "a registered material needs a name");
    // A null or nameless material goes back to the caller without being stored.
    if (!material || material->name.empty()) {
        return material;
    }
    // Replacing affects later loads only; whoever holds the old material keeps it alive and
    // unchanged.
    _materials[material->name] = material;
    return material;
}

std::shared_ptr<Material> MaterialLibrary::Create(std::string name, Vec4 color) {
    return Register(std::make_shared<Material>(std::move(name), color));
}

std::shared_ptr<Material> MaterialLibrary::Load(std::string_view name) const {
    // The map's std::less<> lets a string_view be looked up without building a string.
    auto found = _materials.find(name);
    return found != _materials.end() ? found->second : nullptr;
}

} // namespace Platform
