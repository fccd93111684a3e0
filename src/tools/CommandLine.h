#pragma once
// How the command line refuses what it cannot use: one line naming the problem, exit status 2 (help
// and version requests still exit 0).

#include <iosfwd>

namespace CLI {
class App;
class ParseError;
} // namespace CLI

namespace Project::Scripts {

class CommandLine {
public:
    static void UseOneLineErrors(CLI::App& app);
    // The scene flags of play and screenshot: --demo (the engine's demo scene) or --icon (the icon
    // character's scene) instead of the game; naming both is refused.
    static void AddSceneChoice(CLI::App& command, bool& demo, bool& icon);
    // Prints what the error asks for and answers the exit status.
    static int Exit(const CLI::App& app, const CLI::ParseError& error, std::ostream& out, std::ostream& err);
};

} // namespace Project::Scripts
