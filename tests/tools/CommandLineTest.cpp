// The script command's options as the command line reads them, and where the save store goes.

#include "tools/CommandLine.h"

#include "tools/GameOptions.h"
#include "tools/ScriptTool.h"
#include "tools/SimulateTool.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace Project::Scripts;

namespace {

// Hands argument lists to the real parsers of the script and simulate commands, then checks either
// the options they filled or the exit status and text of a refusal. Script lines pass through one
// helper that folds both outcomes into a single result, while the simulate test repeats its steps
// inline around that command's own options. The seed, skill and size checks and the choice of save
// path are called directly, with plain strings. Tables hold most refusals and environments, so a
// new case is usually one more row.
struct Parsed {
    // Zero could not mark acceptance, since a request for help also ends with 0.
    int status = -1; // -1: accepted
    std::string out;
    std::string err;
};

// As main reads a command line that names the script command.
Parsed ParseScriptCommand(std::vector<std::string> args, ScriptTool::Options& options) {
    // Built anew on each call, so nothing parsed by one test carries over to the next.
    CLI::App app{"test"};
    app.require_subcommand(0, 1);
    ScriptTool::Add(app, options);
    CommandLine::UseOneLineErrors(app);
    std::vector<std::string> reversed(args.rbegin(), args.rend()); // CLI11 reads them from the back
    Parsed parsed;
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        // A request for help lands here too: CLI11 throws it as a ParseError, so Exit decides both
        // the status and which stream gets the text.
        std::ostringstream out;
        std::ostringstream err;
        parsed.status = CommandLine::Exit(app, error, out, err);
        parsed.out = out.str();
        parsed.err = err.str();
    }
    return parsed;
}

TEST(ScriptCommandLine, FillsTheOptions) {
    ScriptTool::Options options;
    // The arguments are already split as a shell would leave them, so the space in "my save.db"
    // belongs to the value.
    Parsed parsed = ParseScriptCommand({"script", "run.txt", "--seed", "42", "--save", "my save.db",
                                        "--reset-mode", "all-but-level", "--debug-level", "3"},
                                       options);
    // Fatal, because after a refusal the option fields below would say nothing useful; the
    // streamed text shows why it was refused.
    ASSERT_EQ(parsed.status, -1) << parsed.err;
    EXPECT_EQ(options.file, "run.txt");
    ASSERT_TRUE(options.game.seed.has_value());
    EXPECT_EQ(*options.game.seed, 42u);
    EXPECT_EQ(options.game.save, "my save.db");
    EXPECT_EQ(options.game.resetMode, DataResetMode::AllButLevel);
    EXPECT_EQ(options.game.debugLevel, 3);
    EXPECT_TRUE(options.game.content.empty());
}

TEST(ScriptCommandLine, DefaultsLeaveTheSavedDataAlone) {
    ScriptTool::Options options;
    ASSERT_EQ(ParseScriptCommand({"script", "run.txt"}, options).status, -1);
    EXPECT_EQ(options.game.resetMode, DataResetMode::None);
    EXPECT_FALSE(options.game.seed.has_value());
    EXPECT_TRUE(options.game.save.empty());
}

struct BadLine {
    std::vector<std::string> args;
    // A fragment the error text must contain, not the whole message.
    const char* says;
};

class ScriptCommandLineRefuses : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptCommandLineRefuses, WithOneLineAndStatusTwo) {
    ScriptTool::Options options;
    Parsed parsed = ParseScriptCommand(GetParam().args, options);
    EXPECT_EQ(parsed.status, 2);
    // Searching backwards from position 0 can match only there, so this tests the prefix.
    EXPECT_EQ(parsed.err.rfind("fuse-rally: ", 0), 0u) << parsed.err;
    EXPECT_NE(parsed.err.find(GetParam().says), std::string::npos) << parsed.err;
    // Must come before the newline check: on empty text, size() - 1 wraps round to npos, which is
    // also what find returns, and the comparison would pass.
    ASSERT_FALSE(parsed.err.empty());
    // The first newline being the last character proves there is just one: "ab\n" gives 2 on both
    // sides.
    EXPECT_EQ(parsed.err.find('\n'), parsed.err.size() - 1) << "one line: " << parsed.err;
}

// Reset modes are taken by name, so the number 1 is refused. The seed 18446744073709551616 is
// 2^64, one above the largest 64-bit value. The escape byte must come back as the visible
// characters \x1b, so a bad argument cannot drive the terminal that prints the error.
INSTANTIATE_TEST_SUITE_P(
    Options, ScriptCommandLineRefuses,
    ::testing::Values(BadLine{{"script"}, "FILE is required"},
                      BadLine{{"script", "a.txt", "--reset-mode", "some"}, "'some' is not a reset mode"},
                      BadLine{{"script", "a.txt", "--reset-mode", "1"}, "'1' is not a reset mode"},
                      BadLine{{"script", "a.txt", "--debug-level", "0"}, "--debug-level"},
                      BadLine{{"script", "a.txt", "--debug-level", "two"}, "--debug-level"},
                      BadLine{{"script", "a.txt", "--seed", "-1"}, "--seed"},
                      BadLine{{"script", "a.txt", "--seed", "18446744073709551616"}, "is not a seed"},
                      BadLine{{"script", "a.txt", "--seed", "1e3"}, "is not a seed"},
                      BadLine{{"script", "a.txt", "--reset-mode", "\x1b[2Jall"}, "'\\x1b[2Jall'"},
                      BadLine{{"script", "a.txt", "--save", ""}, "--save"},
                      BadLine{{"script", "a.txt", "--content", "/no/such/folder/anywhere"}, "--content"},
                      BadLine{{"script", "a.txt", "--colour"}, "--colour"}));

// The checks shared by every command: a seed that neither wraps nor saturates, a skill that is a
// finite number, a picture size that fits.
TEST(CommandLineChecks, SeedsSkillsAndSizes) {
    // The checks return an empty string for acceptance and the complaint otherwise.
    for (const char* seed : {"0", "1", "18446744073709551615"}) {
        EXPECT_EQ(CommandLine::CheckSeed(seed), "") << seed;
    }
    for (const char* seed :
         {"-1", "+1", "18446744073709551616", "99999999999999999999999", "", " 1", "0x10", "1.0"}) {
        EXPECT_NE(CommandLine::CheckSeed(seed), "") << seed;
    }
    for (const char* skill : {"0", "1", "0.8", "+0.5", "1e-3"}) {
        EXPECT_EQ(CommandLine::CheckSkill(skill), "") << skill;
    }
    // NaN compares false with every number, so a check that only looked for values below 0 or
    // above 1 would let it through.
    for (const char* skill : {"nan", "NaN", "inf", "-inf", "1.01", "-0.1", "", "high", "+-1"}) {
        EXPECT_NE(CommandLine::CheckSkill(skill), "") << skill;
    }
    struct SizeCase {
        const char* text;
        int width; // 0: refused
        int height;
    };
    // 16384 is accepted as a side and 16385 is not. 4294967836 is 2^32 + 540, so a width cut to 32
    // bits would pass as 540.
    for (const SizeCase& c :
         {SizeCase{"540x960", 540, 960}, SizeCase{"1x16384", 1, 16384}, SizeCase{"0x0", 0, 0},
          SizeCase{"4294967836x960", 0, 0}, SizeCase{"16385x10", 0, 0}, SizeCase{"-540x960", 0, 0},
          SizeCase{"540x", 0, 0}, SizeCase{"540x960x", 0, 0}, SizeCase{"540 x 960", 0, 0},
          SizeCase{"wide", 0, 0}}) {
        SCOPED_TRACE(c.text);
        std::optional<CommandLine::Size> size = CommandLine::ParseSize(c.text);
        ASSERT_EQ(size.has_value(), c.width != 0);
        if (size) {
            EXPECT_EQ(size->width, c.width);
            EXPECT_EQ(size->height, c.height);
        }
    }
}

TEST(SimulateCommandLine, RefusesSeedsAndSkillsThatAreNoNumbersInRange) {
    // The first element spells out its type so that the list's type can be deduced; the others
    // convert to it.
    for (std::vector<std::string> args : {std::vector<std::string>{"simulate", "--seed", "-1"},
                                          {"simulate", "--seed", "18446744073709551616"},
                                          {"simulate", "--skill", "nan"},
                                          {"simulate", "--skill", "2"}}) {
        SCOPED_TRACE(args[1] + " " + args[2]);
        CLI::App app{"test"};
        SimulateTool::Options options;
        SimulateTool::Add(app, options);
        CommandLine::UseOneLineErrors(app);
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        std::ostringstream out;
        std::ostringstream err;
        // Stays -1 if the line is accepted, which then fails the status check.
        int status = -1;
        try {
            app.parse(reversed);
        } catch (const CLI::ParseError& error) {
            status = CommandLine::Exit(app, error, out, err);
        }
        EXPECT_EQ(status, 2);
        // Also fails on empty text, which the newline check after it would let pass.
        EXPECT_NE(err.str().find(args[1]), std::string::npos) << err.str();
        EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
    }
}

// Status 0 rather than -1 shows that parsing stopped early, and the text goes to the output
// stream, not the error one.
TEST(ScriptCommandLine, HelpIsNoError) {
    ScriptTool::Options options;
    Parsed parsed = ParseScriptCommand({"script", "--help"}, options);
    EXPECT_EQ(parsed.status, 0);
    EXPECT_NE(parsed.out.find("--reset-mode"), std::string::npos);
}

struct PlaceCase {
    // Null stands for an unset variable, as getenv reports it, and "" for one set to nothing.
    const char* xdgDataHome;
    const char* home;
    const char* expected; // empty: no place
};

class DefaultSavePath : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(DefaultSavePath, FollowsTheXdgRules) {
    const PlaceCase& c = GetParam();
    GameOptions::SavePath place = GameOptions::DefaultSavePath(c.xdgDataHome, c.home);
    if (std::string(c.expected).empty()) {
        EXPECT_TRUE(place.path.empty());
        // With no place to save, the error must point to the option that supplies one.
        EXPECT_NE(place.error.find("--save"), std::string::npos) << place.error;
    } else {
        EXPECT_TRUE(place.error.empty()) << place.error;
        EXPECT_EQ(place.path, std::filesystem::path(c.expected));
    }
}

// An unset, empty or relative data folder falls back to the home folder; a home that is null or
// relative leaves no place at all.
INSTANTIATE_TEST_SUITE_P(
    Environments, DefaultSavePath,
    ::testing::Values(PlaceCase{"/data", "/home/ann", "/data/fuse-rally/save.db"},
                      PlaceCase{nullptr, "/home/ann", "/home/ann/.local/share/fuse-rally/save.db"},
                      PlaceCase{"", "/home/ann", "/home/ann/.local/share/fuse-rally/save.db"},
                      PlaceCase{"relative/dir", "/home/ann", "/home/ann/.local/share/fuse-rally/save.db"},
                      PlaceCase{nullptr, nullptr, ""}, PlaceCase{"", "not/absolute", ""}));

// The given path comes back as written: still relative, with its space, and without the default's
// folders.
TEST(GameOptions, AGivenSaveFileWinsOverTheDefault) {
    GameOptions options;
    options.save = "here/it is.db";
    GameOptions::SavePath place = options.ResolveSavePath();
    EXPECT_EQ(place.path, std::filesystem::path("here/it is.db"));
    EXPECT_TRUE(place.error.empty());
}

} // namespace
