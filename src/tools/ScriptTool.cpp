/*
 * Adds the `script` subcommand and runs it: read the file, parse it, open a session, start it and
 * pass the commands to ScriptRunner. Each step that fails returns 2 before the next begins, so a
 * script with a mistake never opens a session. Once the commands run, the exit status is
 * ScriptRunner's.
 */
#include "tools/ScriptTool.h"

#include "tools/GameSession.h"
#include "tools/ScriptParser.h"
#include "tools/ScriptRunner.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

namespace Project::Scripts {

CLI::App* ScriptTool::Add(CLI::App& app, Options& options) {
    CLI::App* script =
        app.add_subcommand("script", "run a scenario script headless; prints state snapshots as JSON lines");
    script->add_option("FILE", options.file, "the script: one command a line, # comments")->required();
    GameOptions::AddTo(*script, options.game, true);
    return script;
}

int ScriptTool::Run(const Options& options, std::ostream& out, std::ostream& err) {
    std::error_code ignored;
    std::ifstream input;
    // A directory is left unopened. The error code overload keeps a failed lookup from throwing.
    if (std::filesystem::is_regular_file(options.file, ignored)) {
        input.open(options.file, std::ios::binary);
    }
    std::string text;
    if (input) {
        text.assign(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
    }
    // A stream that was never opened reports no error by itself, hence the is_open test. An empty
    // file passes and parses as a script without commands.
    if (!input.is_open() || input.bad()) {
        err << "fuse-rally: cannot read the script " << options.file << '\n';
        return 2;
    }
    ScriptParser::Result script = ScriptParser::Parse(options.file, text);
    if (!script.ok) {
        err << script.error << '\n';
        return 2;
    }
    GameSession::Opened opened = GameSession::Open(options.game);
    if (!opened.session) {
        err << opened.error << '\n';
        return 2;
    }
    opened.session->Start();
    return ScriptRunner::Run(*opened.session, options.file, script.commands, out, err);
}

} // namespace Project::Scripts
