// The scene flags of the windowed commands: the game by default, the engine's demo or the icon
// character on request, never both.

#include "tools/CommandLine.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace Project::Scripts;

namespace {

// Runs each command line through a real CLI11 app with a "play" subcommand, so the flags'
// exclusion is tested as the parser applies it.
TEST(SceneChoice, OneFlagAtMostChoosesTheScene) {
    struct Case {
        std::vector<std::string> args;
        int status; // -1: accepted
        bool demo;
        bool icon;
    };
    const Case cases[] = {
        {{"play"}, -1, false, false},
        {{"play", "--demo"}, -1, true, false},
        {{"play", "--icon"}, -1, false, true},
        {{"play", "--icon", "--demo"}, 2, false, false},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& arg : c.args) {
            line += arg + " ";
        }
        SCOPED_TRACE(line);
        CLI::App app{"test"};
        CLI::App* play = app.add_subcommand("play");
        // Parsing fills these two through the choice added below, so they must outlive the parse
        // and start as false for each case.
        bool demo = false;
        bool icon = false;
        CommandLine::AddSceneChoice(*play, demo, icon);
        CommandLine::UseOneLineErrors(app);
        std::vector<std::string> reversed(c.args.rbegin(), c.args.rend()); // CLI11 reads from the back
        // Stays -1 unless parsing throws; then Exit turns the error into a status and writes its
        // message to "err".
        int status = -1;
        std::ostringstream out;
        std::ostringstream err;
        try {
            app.parse(reversed);
        } catch (const CLI::ParseError& error) {
            status = CommandLine::Exit(app, error, out, err);
        }
        EXPECT_EQ(status, c.status) << err.str();
        // The flags are compared only for an accepted line; a refused one is judged by its status
        // and by the message naming the exclusion.
        if (c.status == -1) {
            EXPECT_EQ(demo, c.demo);
            EXPECT_EQ(icon, c.icon);
        } else {
            EXPECT_NE(err.str().find("excludes"), std::string::npos) << err.str();
        }
    }
}

} // namespace
