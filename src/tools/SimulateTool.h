#pragma once
// `fuse-rally simulate --matches N [--difficulty D | --difficulty-range A-B] [--skill S] [--seed N]
// [--jobs N] [--json] [--content DIR]`: whole matches headless, the autopilot against the opponent,
// as fast as the machine goes, on every core. One line per match, a summary per difficulty, then the
// speed; JSON lines with --json. `--grid` sweeps skills x difficulties instead, and `--report` writes
// its balance as an HTML page. Each match is a fresh game with its own seed, level and difficulty, so
// the lines are the same on one worker or on many. A progress bar goes to standard error when that
// is a terminal. Exit status 0; 1 when a round got stuck; 2 with one line for bad options or records.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace Project::Scripts {

class SimulateTool {
public:
    struct Options {
        int32_t matches = 10;
        std::optional<int32_t> difficulty;
        std::string difficultyRange; // "A-B", checked by Run
        float skill = 0.8f;
        uint64_t seed = 1;
        int32_t jobs = 0; // 0: one worker per core
        bool grid = false;
        std::string skills = "0,0.2,0.4,0.6,0.8,1"; // for the grid
        int32_t matchesPerCell = 30;
        std::string report; // an HTML file to write, with --grid
        bool json = false;
        std::string content;
        bool progress = false; // set by the caller when standard error is a terminal
    };

    static CLI::App* Add(CLI::App& app, Options& options);
    static int Run(const Options& options, std::ostream& out, std::ostream& err);
};

} // namespace Project::Scripts
