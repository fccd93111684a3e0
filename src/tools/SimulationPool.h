#pragma once
// Plays planned matches, each on a fresh game of its own, on several worker processes at once, and
// hands the results back in the planned order, so that what a caller prints does not depend on how
// many workers played. Workers are forked processes, not threads: the game keeps process-wide
// instances (the controller, the audio, the debug options), so two games cannot share a process.
//
// A match depends only on its plan: its own seed, level, difficulty and skill. A run on the game's
// own difficulty is a chain, each match's difficulty one step from the last one's outcome, so a
// chain is played on one worker, in order.

#include "tools/Simulation.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Project::Scripts {

class SimulationPool {
public:
    struct Plan {
        int32_t number = 1; // 1-based, within its run
        float skill = 0.8f;
        uint64_t seed = 1;
        int32_t level = 0; // 0-based; past the last level the levels begin again
        // None: one step from the last match of the run, up after a win and down after a loss.
        std::optional<int32_t> difficulty;
    };
    struct Run {
        std::vector<Plan> matches;
        int32_t startDifficulty = 0; // for a first match with no difficulty
    };
    struct Played {
        Simulation::Match match;
        double gameSeconds = 0.0; // everything its game played, the screens around the match included
        double wallSeconds = 0.0;
    };
    // Called in plan order; false stops the pool (after a stuck match, say).
    using Receive = std::function<bool(size_t run, size_t match, const Played& played)>;

    // The seed of one match of a run seeded with `seed`: well mixed, so that neighbouring numbers
    // draw unrelated games.
    static uint64_t MatchSeed(uint64_t seed, uint64_t number);
    // The difficulty after a match, as the game steps it.
    static int32_t NextDifficulty(int32_t difficulty, bool playerWon);

    // Plays every run on `jobs` workers (1: in this process). Returns an error line when a worker
    // failed; empty otherwise, stopped early or not.
    static std::string Play(const std::vector<Run>& runs, int jobs, const std::string& content,
                            const Receive& receive);

    // One match on a fresh game, as a worker plays it.
    static Played PlayOne(const Plan& plan, int32_t difficulty, const std::string& content);
};

} // namespace Project::Scripts
