#pragma once
// A character's look, authored in content/outfits.toml and read-only at run time.

#include "platform/core/Color32.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Platform {
class Material;
}

namespace Project::Scripts {

struct Outfit {
    std::string characterName;
    Platform::Color32 outfitMainColor;
    int32_t hatType = -1; // index into the model's hats; one that matches none shows none
    bool glasses = false;
    bool female = false;
    int32_t hairType = -1; // index into the model's hair objects
    std::shared_ptr<Platform::Material> skin;
    std::shared_ptr<Platform::Material> hatMat;
    std::shared_ptr<Platform::Material> shirt;
    std::shared_ptr<Platform::Material> pants;
    std::shared_ptr<Platform::Material> shoes;
    std::shared_ptr<Platform::Material> racket;
    std::shared_ptr<Platform::Material> hair;
};

} // namespace Project::Scripts
