#pragma once
// The materials that can be loaded by name ("CourtPlayerMat"), kept for the engine's life so
// that they outlast scene reloads, as resources do.

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

class Engine;
class Material;

class MaterialLibrary final : public EngineSystem {
public:
    static constexpr SystemOrder Order = SystemOrder::Assets;

    explicit MaterialLibrary(Engine&) {}

    // Under the material's own name; a material already there by that name is replaced.
    std::shared_ptr<Material> Register(std::shared_ptr<Material> material);
    // A new lit, opaque material of this colour, registered.
    std::shared_ptr<Material> Create(std::string name, Vec4 color);
    // Null when nothing has that name, as a resource load that finds nothing.
    std::shared_ptr<Material> Load(std::string_view name) const;
    bool Has(std::string_view name) const { return _materials.find(name) != _materials.end(); }
    size_t Count() const { return _materials.size(); }

private:
    std::map<std::string, std::shared_ptr<Material>, std::less<>> _materials;
};

} // namespace Platform
