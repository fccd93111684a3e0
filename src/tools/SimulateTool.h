#pragma once
// `fuse-rally simulate --matches N [--difficulty D | --difficulty-range A-B] [--skill S] [--seed N]
// [--json] [--content DIR]`: whole matches headless, the autopilot against the opponent, as fast as
// the machine goes. One line per match, a summary per difficulty, then the speed; JSON lines with
// --json. A progress bar goes to standard error when that is a terminal. Exit status 0; 1 when a
// round got stuck; 2 with one line for bad options or records.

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
        bool json = false;
        std::string content;
        bool progress = false; // set by the caller when standard error is a terminal
    };

    static CLI::App* Add(CLI::App& app, Options& options);
    static int Run(const Options& options, std::ostream& out, std::ostream& err);
};

} // namespace Project::Scripts
