#pragma once
// The materials the game loads by name: the court halves, the hit-zone indicators, and the palette
// that outfits dress the characters from. Registered once per run, before the records are read.

namespace Platform {
class MaterialLibrary;
}

namespace Project::Scripts {

class NamedMaterials {
public:
    static void Register(Platform::MaterialLibrary& library);
};

} // namespace Project::Scripts
