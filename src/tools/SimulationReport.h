#pragma once
// The balance of a `simulate --grid` run as one self-contained HTML page: inline SVG charts, no
// scripts and nothing fetched, so that it opens anywhere. Win rate by difficulty per skill, round
// length and strikes per round, how rounds were decided, and the game's own difficulty over a run.

#include <cstdint>
#include <string>
#include <vector>

namespace Project::Scripts {

class SimulationReport {
public:
    struct Cell {
        float skill = 0.0f;
        int32_t difficulty = 0;
        int32_t matches = 0;
        int32_t playerWins = 0;
        int32_t rounds = 0;
        int32_t strikes = 0;
        double roundSeconds = 0.0;
        // How its rounds ended: on the serve (nobody returned it), at a face, at a back after the end wall.
        int32_t serve = 0;
        int32_t front = 0;
        int32_t rebound = 0;
        // The player's strikes, the serves left out, of the bombs that came at its face.
        int32_t returns = 0;
        int32_t metFront = 0;
    };
    struct Staircase {
        float skill = 0.0f;
        std::vector<int32_t> difficulties; // of each match, in the order played
    };
    struct Data {
        std::string caption; // how the run was asked for; written escaped
        std::vector<float> skills;
        int32_t lowDifficulty = 0;
        int32_t highDifficulty = 0;
        std::vector<Cell> cells;
        std::vector<Staircase> staircases;
    };

    static std::string Html(const Data& data);
    // Text made safe inside HTML elements and attribute values.
    static std::string Escape(std::string_view text);
};

} // namespace Project::Scripts
