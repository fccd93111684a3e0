#pragma once
// Reads a scenario script: one command a line, blank lines and `#` comments ignored, words separated by
// spaces or tabs. The whole script is checked before anything runs, so a bad line refuses the run
// with "FILE:LINE: message" and nothing has happened. Besides each line's own form (a debug line's
// name and value included, against the debug options' entries), it checks the order: no tap and no `until`
// while the game is paused, no `joystick` while the autopilot holds it, and after `quit` nothing but `dump`
// and `store`.

#include "tools/ScriptCommand.h"

#include <string>
#include <string_view>
#include <vector>

namespace Project::Scripts {

class ScriptParser {
public:
    static constexpr double MaxWaitSeconds = 86400.0;
    // An `until` without a time-out gives up after two minutes of real frames.
    static constexpr double DefaultUntilSeconds = 120.0;

    struct Result {
        bool ok = false;
        std::string error; // "FILE:LINE: message"
        std::vector<ScriptCommand> commands;
    };

    // `file` names the script in messages.
    [[nodiscard]] static Result Parse(std::string_view file, std::string_view text);
};

} // namespace Project::Scripts
