#pragma once
// The options every game command shares: where the save store lives, the reset applied to it at
// start-up, the level that reset starts at, the seed of the one random generator and a folder of records to
// play instead of the compiled-in ones. Paths are kept as data: nothing here runs a shell or formats them.

#include "flow/Constants.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace Project::Scripts {

struct GameOptions {
    std::string save; // empty: DefaultSavePath()
    DataResetMode resetMode = DataResetMode::None;
    int32_t debugLevel = 1; // 1-based
    std::optional<uint64_t> seed;
    std::string content; // empty: the compiled-in records

    // Adds --save, --reset-mode, --debug-level and --content to a command, and --seed when asked.
    static void AddTo(CLI::App& command, GameOptions& options, bool withSeed);

    struct SavePath {
        std::filesystem::path path;
        std::string error; // set when there is no path
    };
    // --save, or $XDG_DATA_HOME/fuse-rally/save.db, or ~/.local/share/fuse-rally/save.db. Environment
    // values that are not absolute paths are ignored, as the XDG rules ask.
    SavePath ResolveSavePath() const;
    static SavePath DefaultSavePath(const char* xdgDataHome, const char* home);
};

} // namespace Project::Scripts
