#pragma once
// Runs a checked scenario script against a started game session. Taps go through the same hit testing
// as a finger: a named UI object is touched at its rectangle's centre, a named scene object where the
// camera shows it, and whatever is drawn in front there takes the touch. While the game is paused
// (in the background) waiting steps nothing, as on a phone.

#include "tools/ScriptCommand.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class Object;
}

namespace Project::Scripts {

class GameSession;

class ScriptRunner {
public:
    // Writes the picture of the moment to a PNG file: empty, or what went wrong.
    using Shoot = std::function<std::string(const std::string& path)>;

    // 0 when every line ran; 1 when an `until` timed out, 2 after a line that could not run (either
    // way its "FILE:LINE: message" goes to `err`). Without `shoot`, `shot` lines are skipped.
    static int Run(GameSession& session, std::string_view file, const std::vector<ScriptCommand>& commands,
                   std::ostream& out, std::ostream& err, const Shoot& shoot = {});

    // The object a tap names: on the canvas first, then anywhere in the scene; an active one before
    // an inactive one of the same name.
    static Platform::Object* FindTarget(GameSession& session, std::string_view name);
    // The store's keys and values as text, one JSON object.
    static std::string StoreLine(GameSession& session);
};

} // namespace Project::Scripts
