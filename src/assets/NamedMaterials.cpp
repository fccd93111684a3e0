/*
 * Fills the material library from two constant tables. Register walks the palette and then the
 * indicators, creating one material per row and setting its look through the pointer that Create
 * returns. The table a row sits in decides how it is drawn: palette rows keep the default shading
 * and blend and get a smoothness, while indicator rows become unlit and transparent. No state is
 * kept here; the library is what changes.
 */
#include "assets/NamedMaterials.h"

#include "platform/core/Color32.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MaterialLibrary.h"

#include <string_view>

namespace Project::Scripts {

namespace {

// One table row. The name is what the game loads the material by, so renaming a row breaks
// whatever asks for it, and a new row needs a name of its own. The view points at a string
// literal, which lives as long as the program.
struct Entry {
    std::string_view name;
    // Red, green, blue and alpha from 0 to 255. Palette rows are opaque at 255; the indicators use
    // 150, about 59 percent.
    Platform::Color32 colour;
    float smoothness;
};

// Bright, saturated, readable at phone size.
constexpr Entry Palette[] = {
    // Court halves: recoloured by the outfits at every set-up.
    {"CourtPlayerMat", {66, 135, 245, 255}, 0.1f},
    {"CourtOpponentMat", {245, 84, 66, 255}, 0.1f},
    // Skins.
    {"SkinLight", {255, 214, 181, 255}, 0.25f},
    {"SkinTan", {226, 170, 126, 255}, 0.25f},
    {"SkinBrown", {166, 112, 74, 255}, 0.25f},
    {"SkinDark", {104, 66, 44, 255}, 0.25f},
    // Shirts.
    {"ShirtBlue", {52, 120, 246, 255}, 0.15f},
    {"ShirtRed", {232, 56, 56, 255}, 0.15f},
    {"ShirtGreen", {64, 196, 92, 255}, 0.15f},
    {"ShirtYellow", {255, 206, 40, 255}, 0.15f},
    {"ShirtPurple", {150, 76, 220, 255}, 0.15f},
    {"ShirtOrange", {255, 140, 40, 255}, 0.15f},
    {"ShirtPink", {255, 110, 180, 255}, 0.15f},
    {"ShirtTeal", {32, 190, 190, 255}, 0.15f},
    {"ShirtWhite", {245, 245, 245, 255}, 0.15f},
    {"ShirtBlack", {40, 40, 48, 255}, 0.15f},
    // Pants.
    {"PantsNavy", {36, 48, 96, 255}, 0.1f},
    {"PantsWhite", {236, 236, 236, 255}, 0.1f},
    {"PantsBlack", {32, 32, 36, 255}, 0.1f},
    {"PantsKhaki", {194, 170, 120, 255}, 0.1f},
    {"PantsRed", {180, 40, 48, 255}, 0.1f},
    // Shoes.
    {"ShoesWhite", {250, 250, 250, 255}, 0.4f},
    {"ShoesBlack", {30, 30, 30, 255}, 0.4f},
    {"ShoesRed", {220, 40, 40, 255}, 0.4f},
    // Rackets.
    {"RacketYellow", {255, 220, 60, 255}, 0.5f},
    {"RacketBlue", {60, 150, 255, 255}, 0.5f},
    {"RacketRed", {240, 60, 60, 255}, 0.5f},
    {"RacketGreen", {80, 220, 110, 255}, 0.5f},
    {"RacketBlack", {40, 40, 40, 255}, 0.5f},
    // Hair.
    {"HairBlack", {28, 24, 22, 255}, 0.3f},
    {"HairBrown", {110, 66, 36, 255}, 0.3f},
    {"HairBlond", {240, 204, 110, 255}, 0.3f},
    {"HairRed", {196, 76, 34, 255}, 0.3f},
    {"HairGrey", {170, 170, 176, 255}, 0.3f},
    {"HairPink", {255, 120, 200, 255}, 0.3f},
    // Hats.
    {"HatRed", {226, 44, 44, 255}, 0.2f},
    {"HatBlue", {44, 100, 226, 255}, 0.2f},
    {"HatGreen", {44, 170, 80, 255}, 0.2f},
    {"HatWhite", {240, 240, 240, 255}, 0.2f},
    {"HatBlack", {36, 36, 40, 255}, 0.2f},
    {"HatYellow", {255, 210, 50, 255}, 0.2f},
};

// The hit-zone markers glow over the court: unlit and see-through.
constexpr Entry Indicators[] = {
    {"playerIndicatorGoodMat", {80, 255, 120, 150}, 0.0f},
    {"playerIndicatorBadMat", {255, 70, 70, 150}, 0.0f},
    {"opponentIndicatorGoodMat", {80, 255, 120, 150}, 0.0f},
    {"opponentIndicatorBadMat", {255, 70, 70, 150}, 0.0f},
};

} // namespace

void NamedMaterials::Register(Platform::MaterialLibrary& library) {
    for (const Entry& entry : Palette) {
        // Create takes only a name and a colour, so the smoothness has to be set on the material
        // afterwards.
        auto material = library.Create(std::string(entry.name), entry.colour.ToVec4());
        material->smoothness = entry.smoothness;
    }
    for (const Entry& entry : Indicators) {
        auto material = library.Create(std::string(entry.name), entry.colour.ToVec4());
        material->shading = Platform::MaterialShading::Unlit;
        // The alpha of 150 needs this blend for the court to show through the marker.
        material->blend = Platform::MaterialBlend::Transparent;
    }
}

} // namespace Project::Scripts
