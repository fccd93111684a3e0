#pragma once
// `fuse-rally script FILE|- [--icon] [--seed N] [--save FILE] [--reset-mode ...] [--debug-level N]
// [--content DIR]`: a scenario script run headless, its `dump` and `store` lines on standard output.
// With --icon it runs against the icon character's scene instead, which opens no records and no store. The
// script (any readable file, a pipe included, or standard input for -) is read and checked, its debug lines
// against the debug options and its taps against a game scene built on a store in memory, then the
// records; only then is the save store opened: a refused run changes nothing on disk. Exit status 0,
// or 2 with one line on standard error for a bad script, bad records or a store that cannot be used.

#include "tools/GameOptions.h"
#include "tools/ScriptCommand.h"

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

namespace Platform {
class Engine;
}

namespace Project::Scripts {

class ScriptTool {
public:
    // A script of a few thousand lines is a few hundred kilobytes.
    static constexpr size_t MaxScriptBytes = 4 * 1024 * 1024;

    // Draws the engine's scene now into a PNG file: empty, or what went wrong.
    using Camera = std::function<std::string(Platform::Engine& engine, const std::string& path)>;

    struct Options {
        std::string file;
        bool icon = false; // the icon character's scene instead of the game
        GameOptions game;
        // Set for a windowed run: opens the display once the script and options are checked and
        // before the save store is, filling `camera` for the `shot` lines; a message refuses the run.
        std::function<std::string(Camera& camera)> openCamera;
    };

    // Adds the `script` subcommand to the command line; parsing fills `options`.
    static CLI::App* Add(CLI::App& app, Options& options);
    static int Run(const Options& options, std::ostream& out, std::ostream& err);

private:
    static int RunIcon(const Options& options, std::string_view file,
                       const std::vector<ScriptCommand>& commands, std::ostream& out, std::ostream& err);
};

} // namespace Project::Scripts
