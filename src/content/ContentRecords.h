#pragma once
// The level and outfit records the game plays from, as loaded and checked at start-up.

#include "flow/Level.h"
#include "flow/Outfit.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Project::Scripts {

struct ContentRecords {
    std::map<std::string, std::shared_ptr<const Outfit>, std::less<>> outfits; // by id
    std::shared_ptr<const Outfit> player;                                      // the outfit "player"
    std::vector<Level> levels;                                                 // in playing order
};

} // namespace Project::Scripts
