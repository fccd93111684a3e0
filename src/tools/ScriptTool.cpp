/*
 * Takes a script from its file to a finished run, in an order that puts every refusal it can
 * before the save store is opened. The text is read and parsed, then tap names and picture folders
 * are checked, then the display is opened if one is wanted, and only then is the real session
 * opened, started and handed to ScriptRunner. The icon's scene branches off after parsing and
 * follows the same pattern with its own checks and session.
 */
#include "tools/ScriptTool.h"

#include "platform/core/Log.h"
#include "platform/core/SafeText.h"
#include "platform/core/TextFile.h"
#include "tools/CommandLine.h"
#include "tools/GameSession.h"
#include "tools/IconScriptRunner.h"
#include "tools/IconSession.h"
#include "tools/ScriptParser.h"
#include "tools/ScriptRunner.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <ostream>
#include <set>
#include <string>

namespace Project::Scripts {

namespace {

// Every tap names an object the game scene has: read from a scene built on its own, on a store in
// memory, so that a tap at nothing refuses the run before the real store is opened. Objects the game
// makes later (a reward coin) are not taps a script needs.
std::string CheckTapTargets(const GameOptions& game, std::string_view file,
                            const std::vector<ScriptCommand>& commands) {
    const auto tap = [](const ScriptCommand& command) {
        return command.verb == ScriptVerb::Tap;
    };
    // Building a scene is the costly part of this check, so a script without named taps skips it.
    if (std::none_of(commands.begin(), commands.end(), tap)) {
        return {};
    }
    // The rest of the options are kept, so the practice scene is built from the same choices as
    // the real one.
    GameOptions scratch = game;
    scratch.save = ":memory:";
    scratch.resetMode = DataResetMode::None;
    // The practice start's log lines are not the run's.
    Platform::Log::Sink sink = Platform::Log::SetSink([](Platform::LogLevel, std::string_view) {});
    std::set<std::string> names;
    bool built = false;
    {
        // The inner block destroys the practice session before the log sink is put back, so
        // anything it logs while closing is swallowed too. The names are kept outside the block
        // because they are needed after it.
        GameSession::Opened opened = GameSession::Open(scratch);
        if (opened.session) {
            opened.session->Start();
            names = opened.session->ObjectNames();
            built = true;
        }
    }
    Platform::Log::SetSink(std::move(sink));
    if (!built) {
        return {}; // the real start says what is wrong
    }
    for (const ScriptCommand& command : commands) {
        if (tap(command) && names.count(command.name) == 0) {
            return std::string(file) + ":" + std::to_string(command.line) + ": no object named '" +
                   Platform::SafeText::Of(command.name) + "'";
        }
    }
    return {};
}

// Every picture's folder must be there before anything runs.
std::string CheckShots(std::string_view file, const std::vector<ScriptCommand>& commands) {
    // Stops at the first picture line that is refused, so one message is given even when several
    // paths are bad.
    for (const ScriptCommand& command : commands) {
        if (command.verb != ScriptVerb::Shot) {
            continue;
        }
        if (std::string refused = CommandLine::CheckOut(command.name); !refused.empty()) {
            return std::string(file) + ":" + std::to_string(command.line) + ": " + refused;
        }
    }
    return {};
}

} // namespace

// The parser writes into `options` by reference, so that object must outlive the parsing of the
// command line.
CLI::App* ScriptTool::Add(CLI::App& app, Options& options) {
    CLI::App* script =
        app.add_subcommand("script", "run a scenario script headless; prints state snapshots as JSON lines");
    script
        ->add_option("FILE", options.file,
                     "the script: one command a line, # comments; - reads standard input")
        ->required();
    script->add_flag("--icon", options.icon,
                     "run it against the icon character's scene: tap-at serves, dump shows the icon");
    GameOptions::AddTo(*script, options.game, true);
    return script;
}

int ScriptTool::Run(const Options& options, std::ostream& out, std::ostream& err) {
    // The shortened, printable name is for messages only; the file itself is opened by the name as
    // given.
    const std::string shownName = Platform::SafeText::Of(options.file, Platform::SafeText::PathLimit);
    Platform::TextFile::Result read =
        Platform::TextFile::Read(options.file, MaxScriptBytes, Platform::TextFile::Kind::AnyReadable);
    if (!read.text) {
        err << "fuse-rally: cannot read the script " << shownName << ": " << read.error << '\n';
        return 2;
    }
    ScriptParser::Result script = ScriptParser::Parse(shownName, *read.text);
    if (!script.ok) {
        err << script.error << '\n';
        return 2;
    }
    if (options.icon) {
        return RunIcon(options, shownName, script.commands, out, err);
    }
    if (std::string refused = CheckTapTargets(options.game, shownName, script.commands); !refused.empty()) {
        err << refused << '\n';
        return 2;
    }
    if (std::string refused = CheckShots(shownName, script.commands); !refused.empty()) {
        err << refused << '\n';
        return 2;
    }
    // Without `openCamera` the camera stays empty, which leaves `shoot` empty as well, and then
    // the runner skips `shot` lines.
    Camera camera;
    if (options.openCamera) {
        if (std::string refused = options.openCamera(camera); !refused.empty()) {
            err << "fuse-rally: " << refused << '\n';
            return 2;
        }
    }
    GameSession::Opened opened = GameSession::Open(options.game);
    if (!opened.session) {
        err << opened.error << '\n';
        return 2;
    }
    opened.session->Start();
    GameSession& session = *opened.session;
    ScriptRunner::Shoot shoot;
    if (camera) {
        // The function holds references to `camera` and `session`, so it must not be kept after
        // this method returns.
        shoot = [&](const std::string& path) {
            return camera(session.GetEngine(), path);
        };
    }
    return ScriptRunner::Run(session, shownName, script.commands, out, err, shoot);
}

int ScriptTool::RunIcon(const Options& options, std::string_view file,
                        const std::vector<ScriptCommand>& commands, std::ostream& out, std::ostream& err) {
    // Both checks run while the list is built, before the loop looks at either result. When both
    // refuse, the message about the icon's verbs is the one shown.
    for (const std::string& refused : {IconScriptRunner::Check(file, commands), CheckShots(file, commands)}) {
        if (!refused.empty()) {
            err << refused << '\n';
            return 2;
        }
    }
    Camera camera;
    if (options.openCamera) {
        if (std::string refused = options.openCamera(camera); !refused.empty()) {
            err << "fuse-rally: " << refused << '\n';
            return 2;
        }
    }
    IconSession session(options.game);
    session.Start();
    IconScriptRunner::Shoot shoot;
    if (camera) {
        shoot = [&](const std::string& path) {
            return camera(session.GetEngine(), path);
        };
    }
    return IconScriptRunner::Run(session, file, commands, out, err, shoot);
}

} // namespace Project::Scripts
