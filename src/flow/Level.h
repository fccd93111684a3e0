#pragma once
// One match against one opponent, authored in content/levels.toml.

#include "flow/Outfit.h"

#include <cstdint>
#include <memory>

namespace Project::Scripts {

struct Level {
    bool isTutorial = false;
    std::shared_ptr<const Outfit> character; // the opponent's look
    int32_t index = 1;                       // place in its group of five; 5 is the final
    int32_t reward = 0;                      // coins for a win
    int32_t levelsRounds = 3;
};

} // namespace Project::Scripts
