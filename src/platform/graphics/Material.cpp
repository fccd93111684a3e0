/*
 * Sets up materials and copies them for renderers that want their own.
 */
#include "platform/graphics/Material.h"

namespace Platform {

Material::Material(std::string materialName, Vec4 baseColor)
    : name(std::move(materialName)), color(baseColor) {
}

std::shared_ptr<Material> Material::Clone() const {
    // The copy constructor takes each field, so a new setting is cloned too.
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    return copy;
}

} // namespace Platform
