#pragma once
// How a surface looks: a named, shared resource. Renderers hold materials by shared pointer, so a
// change to a shared material (a court half taking an outfit's colour) shows on every object drawn
// with it; a renderer that wants its own copy asks for an instance (MeshRenderer::GetMaterial).
// Colours are float RGBA in display space, 0..1.

#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Platform {

enum class MaterialShading : uint8_t {
    Lit,   // sun and sky/ground ambient
    Unlit, // the colour as it is: markers, glows, UI-like props
};

enum class MaterialBlend : uint8_t {
    Opaque,
    Transparent, // blended by the colour's alpha, drawn after the opaque, far to near
    Additive,    // light added onto what is behind: flashes, glows
};

class Material {
public:
    explicit Material(std::string materialName = {}, Vec4 baseColor = Vec4(1.0f));

    std::string name;
    Vec4 color{1.0f};
    Vec3 emission{0.0f}; // added after lighting; black for none
    // Below this smoothness the highlight is worked out per vertex, which costs next to nothing;
    // from it up, per pixel, for the shiny props that need a tight one.
    static constexpr float PerPixelHighlight = 0.5f;

    float smoothness = 0.2f; // 0 matte .. 1 a tight, bright highlight
    MaterialShading shading = MaterialShading::Lit;
    MaterialBlend blend = MaterialBlend::Opaque;
    bool doubleSided = false;
    // Opaque materials draw in rising order, near to far within one order. Give large backdrops
    // (the ground around the court) a higher order: what stands on them then hides their pixels
    // before they are shaded.
    int drawOrder = 0;

    bool HasEmission() const { return emission != Vec3(0.0f); }
    // Unique to each material made or cloned, in the order they were made: the renderer groups alike
    // draws by it, so that the grouping does not hang on where the heap put the materials.
    uint64_t Id() const { return _id; }
    bool IsBlended() const { return blend != MaterialBlend::Opaque; }
    // A copy of every setting, named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;

private:
    uint64_t _id;
};

} // namespace Platform
