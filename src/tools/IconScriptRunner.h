#pragma once
// Runs a checked scenario script against the icon character's scene. The icon has no buttons, no
// match and no record, so its scripts use only the lines that mean something there: `wait`,
// `tap-at X Y` (a finger on that screen point, in the game's canvas units: the icon serves at every
// touch, wherever it lands), `pause`, `resume`, `quit`, `dump` (the icon's snapshot) and `shot`.

#include "tools/ScriptCommand.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace Project::Scripts {

class IconSession;

class IconScriptRunner {
public:
    using Shoot = std::function<std::string(const std::string& path)>;

    // The portrait screen a finger can touch: the canvas's reference size, origin at the centre.
    static constexpr float ScreenHalfWidth = 540.0f;
    static constexpr float ScreenHalfHeight = 960.0f;

    // Empty when every line can run in the icon scene, else "FILE:LINE: message" for the first that
    // cannot.
    static std::string Check(std::string_view file, const std::vector<ScriptCommand>& commands);
    // 0 when every line ran; 2 after a `shot` that could not be written ("FILE:LINE: message" on
    // `err`). Without `shoot`, `shot` lines are skipped.
    static int Run(IconSession& session, std::string_view file, const std::vector<ScriptCommand>& commands,
                   std::ostream& out, std::ostream& err, const Shoot& shoot = {});
};

} // namespace Project::Scripts
