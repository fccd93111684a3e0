#pragma once
// The shapes and plain materials every character shares, made once per engine: the composite
// meshes of the hair styles, hats and glasses (one renderer each, as outfits dress them), and the
// default materials of a body that nobody dressed yet. Reached by engine.System<CharacterAssets>().

#include "platform/core/EngineSystem.h"

#include <memory>
#include <vector>

namespace Platform {
class Engine;
class LodChain;
class Material;
class Mesh;
} // namespace Platform

namespace Project::Scripts {

class CharacterAssets final : public Platform::EngineSystem {
public:
    static constexpr Platform::SystemOrder Order = Platform::SystemOrder::Assets;

    explicit CharacterAssets(Platform::Engine& engine);

    // In the head's frame (the head sphere sits 0.17 above the head bone).
    std::shared_ptr<const Platform::Mesh> Hair(int style) const;
    std::shared_ptr<const Platform::Mesh> Hat(int style) const;
    std::shared_ptr<const Platform::Mesh> Glasses() const { return _glasses; }
    // The coarser cuts of a style, for when the head is small on the screen.
    std::shared_ptr<const Platform::LodChain> HairLods(int style) const;
    std::shared_ptr<const Platform::LodChain> HatLods(int style) const;

    // Body slots 0 pants, 1 shirt, 2 skin, 3 shoes.
    std::shared_ptr<Platform::Material> BodyDefault(size_t slot) const;
    std::shared_ptr<Platform::Material> HairDefault() const { return _hairMaterial; }
    std::shared_ptr<Platform::Material> HatDefault() const { return _hatMaterial; }
    std::shared_ptr<Platform::Material> EyeMaterial() const { return _eyeMaterial; }
    std::shared_ptr<Platform::Material> GlassesMaterial() const { return _glassesMaterial; }

private:
    std::vector<std::shared_ptr<const Platform::Mesh>> _hair;
    std::vector<std::shared_ptr<const Platform::Mesh>> _hats;
    std::vector<std::shared_ptr<const Platform::LodChain>> _hairLods;
    std::vector<std::shared_ptr<const Platform::LodChain>> _hatLods;
    std::shared_ptr<const Platform::Mesh> _glasses;
    std::vector<std::shared_ptr<Platform::Material>> _body;
    std::shared_ptr<Platform::Material> _hairMaterial;
    std::shared_ptr<Platform::Material> _hatMaterial;
    std::shared_ptr<Platform::Material> _eyeMaterial;
    std::shared_ptr<Platform::Material> _glassesMaterial;
};

} // namespace Project::Scripts
