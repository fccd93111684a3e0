#include "tools/CommandLine.h"

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>

namespace Project::Scripts {

void CommandLine::UseOneLineErrors(CLI::App& app) {
    app.failure_message([](const CLI::App*, const CLI::Error& error) {
        return "fuse-rally: " + std::string(error.what()) + "\n";
    });
}

void CommandLine::AddSceneChoice(CLI::App& command, bool& demo, bool& icon) {
    CLI::Option* demoFlag =
        command.add_flag("--demo", demo, "show the engine's demo scene instead of the game");
    CLI::Option* iconFlag =
        command.add_flag("--icon", icon, "show the icon character, who serves a bomb at every touch");
    demoFlag->excludes(iconFlag);
}

int CommandLine::Exit(const CLI::App& app, const CLI::ParseError& error, std::ostream& out,
                      std::ostream& err) {
    // CLI11 answers 0 for --help and its own codes for usage errors; a refused command line is our 2.
    int code = app.exit(error, out, err);
    return code == 0 ? 0 : 2;
}

} // namespace Project::Scripts
