/*
 * Makes materials and their clones, drawing each id from one atomic counter.
 */
#include "platform/graphics/Material.h"

#include <atomic>

namespace Platform {

namespace {
std::atomic<uint64_t> NextMaterialId{1};
} // namespace

Material::Material(std::string materialName, Vec4 baseColor)
    : name(std::move(materialName)), color(baseColor), _id(NextMaterialId.fetch_add(1)) {
}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    // The copy constructor brought the source's id along; a fresh one keeps ids unique.
    copy->_id = NextMaterialId.fetch_add(1);
    return copy;
}

} // namespace Platform
