#pragma once
// How the command line refuses what it cannot use: one line naming the problem, exit status 2 (help
// and version requests still exit 0).

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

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
    // Option checks that name what is wrong, empty when the text is fine. A seed is a whole number from
    // 0 to 18446744073709551615 (no sign, nothing that wraps or saturates); a skill a finite number
    // from 0 to 1.
    static std::string CheckSeed(const std::string& text);
    static std::string CheckSkill(const std::string& text);
    // "540x960": two whole numbers of pixels, each 1 to 16384.
    struct Size {
        int width = 0;
        int height = 0;
    };
    static std::optional<Size> ParseSize(std::string_view text);
    // A picture to write: its folder must be there. Empty when it is, else the line that says so.
    static std::string CheckOut(const std::string& path);
    // Prints what the error asks for and answers the exit status.
    static int Exit(const CLI::App& app, const CLI::ParseError& error, std::ostream& out, std::ostream& err);
};

} // namespace Project::Scripts
