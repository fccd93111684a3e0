#pragma once
// The script lines that the game's scene and the icon's play alike: `wait`, `pause`, `resume`,
// `quit` and `shot`. Each runner plays these through here and keeps the rest of its verbs.

#include "tools/ScriptCommand.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace Platform {
class Engine;
class HeadlessLoop;
} // namespace Platform

namespace Project::Scripts {

class ScriptSharedLines {
public:
    using Shoot = std::function<std::string(const std::string& path)>;

    // Whether the line was one of those. A `shot` that could not be written says so on `err` as
    // "FILE:LINE: message" and sets `status` to 2; without `shoot`, `shot` lines are skipped.
    static bool Run(Platform::Engine& engine, Platform::HeadlessLoop& loop, std::string_view file,
                    const ScriptCommand& command, std::ostream& err, const Shoot& shoot, int& status);
};

} // namespace Project::Scripts
