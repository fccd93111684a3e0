/*
 * Plays the verbs that need nothing but the engine and its frame loop, whichever scene is loaded.
 * The return value tells whether the verb was handled, not whether it worked: a failed picture
 * still returns true and reports through `status`.
 */
#include "tools/ScriptSharedLines.h"

#include "platform/app/HeadlessLoop.h"
#include "platform/core/Engine.h"

#include <ostream>

namespace Project::Scripts {

bool ScriptSharedLines::Run(Platform::Engine& engine, Platform::HeadlessLoop& loop, std::string_view file,
                            const ScriptCommand& command, std::ostream& err, const Shoot& shoot,
                            int& status) {
    switch (command.verb) {
    case ScriptVerb::Wait:
        if (!engine.IsPaused()) {
            loop.RunFor(command.seconds);
        }
        return true;
    case ScriptVerb::Pause:
        engine.Pause(true);
        return true;
    case ScriptVerb::Resume:
        engine.Pause(false);
        return true;
    case ScriptVerb::Quit:
        engine.Quit();
        return true;
    case ScriptVerb::Shot:
        if (shoot) {
            // `status` is left alone on success, so the caller must set it to 0 beforehand.
            if (std::string problem = shoot(command.name); !problem.empty()) {
                err << file << ':' << command.line << ": " << problem << '\n';
                status = 2;
            }
        }
        return true;
    default:
        return false;
    }
}

} // namespace Project::Scripts
