/*
 * Checks and runs scenario scripts against the icon scene in two passes. Check goes through the
 * commands without needing a session and returns a message for the first game-only verb or
 * off-screen tap it meets. Run then plays the commands in order, offering each to
 * ScriptSharedLines first and handling only the canvas tap and the dump itself. Run repeats none
 * of Check's tests, so a list has to pass Check before it is run.
 */
#include "tools/IconScriptRunner.h"

#include "platform/core/Engine.h"
#include "platform/services/PointerInput.h"
#include "tools/IconSession.h"
#include "tools/IconSnapshot.h"
#include "tools/ScriptSharedLines.h"

#include <cmath>
#include <ostream>
#include <sstream>

namespace Project::Scripts {

namespace {

// The verb as a script spells it, for Check's message. An empty view means the verb is not refused
// on this ground, and Check relies on that to go on.
std::string_view GameOnlyWord(ScriptVerb verb) {
    switch (verb) {
    case ScriptVerb::Tap:
        return "tap";
    case ScriptVerb::Store:
        return "store";
    case ScriptVerb::Debug:
        return "debug";
    case ScriptVerb::Joystick:
        return "joystick";
    case ScriptVerb::Autopilot:
        return "autopilot";
    case ScriptVerb::Until:
        return "until";
    case ScriptVerb::Ads:
        return "ads";
    default:
        return {};
    }
}

// The limits themselves count as on the screen: (540, -960) passes, (540.5, 0) does not.
bool OnScreen(Platform::Vec2 point) {
    return std::abs(point.x) <= IconScriptRunner::ScreenHalfWidth &&
           std::abs(point.y) <= IconScriptRunner::ScreenHalfHeight;
}

} // namespace

std::string IconScriptRunner::Check(std::string_view file, const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& command : commands) {
        const std::string at = std::string(file) + ":" + std::to_string(command.line) + ": ";
        if (std::string_view word = GameOnlyWord(command.verb); !word.empty()) {
            return at + "'" + std::string(word) +
                   "' is for the game, not the icon scene (there: wait, tap-at, pause, resume, quit, dump, "
                   "shot)";
        }
        // Run's press passes no position on, so the point has to be judged here.
        if (command.verb == ScriptVerb::TapAt && !OnScreen(command.point)) {
            // A stream writes 600 where std::to_string would write 600.000000.
            std::ostringstream point;
            point << command.point.x << ' ' << command.point.y;
            return at + "tap-at " + point.str() +
                   " is off the screen (X from -540 to 540, Y from -960 to 960)";
        }
    }
    return {};
}

int IconScriptRunner::Run(IconSession& session, std::string_view file,
                          const std::vector<ScriptCommand>& commands, std::ostream& out, std::ostream& err,
                          const Shoot& shoot) {
    Platform::Engine& engine = session.GetEngine();
    for (const ScriptCommand& command : commands) {
        // True means the line was dealt with there and status tells how it went; a non-zero status
        // ends the run, leaving the later commands unplayed.
        if (int status = 0;
            ScriptSharedLines::Run(engine, session.Loop(), file, command, err, shoot, status)) {
            if (status != 0) {
                return status;
            }
            continue;
        }
        switch (command.verb) {
        case ScriptVerb::TapAt:
            // As the window reports a finger: the press counts for the frame that runs next.
            engine.System<Platform::PointerInput>().Press();
            break;
        case ScriptVerb::Dump:
            out << IconSnapshot::Write(session) << '\n';
            break;
        default:
            break; // refused by Check before the run
        }
    }
    out.flush();
    return 0;
}

} // namespace Project::Scripts
