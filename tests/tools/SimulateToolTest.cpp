// The simulate command: whole matches headless, what it prints and what it refuses.

#include "tools/SimulateTool.h"

#include "JsonValue.h"
#include "TempFolder.h"
#include "content/ContentLoader.h"
#include "tools/CommandLine.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace Project::Scripts;
using ToolsTest::JsonValue;

namespace {

// Gathers what one call of the simulate command prints, so that tests can check its status, its
// JSON values, its raw text and its error text. Simulate runs the command on options set directly
// in code, while SimulateRefuses goes through the command-line parser first to cover bad
// arguments. The output has a fixed order that the tests index by: the matches, then the
// summaries, then one speed line. The speed line depends on the real clock, so comparisons between
// runs leave it out.
struct SimulateRun {
    int status = 0;
    std::vector<JsonValue> lines;
    std::vector<std::string> raw;
    std::string err;
};

SimulateRun Simulate(const SimulateTool::Options& options) {
    std::ostringstream out;
    std::ostringstream err;
    SimulateRun run;
    run.status = SimulateTool::Run(options, out, err);
    run.err = err.str();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        run.raw.push_back(line);
        // Plain-text output is allowed here, so a line that is not JSON goes into raw alone and is
        // no failure.
        if (auto value = JsonValue::Parse(line)) {
            run.lines.push_back(std::move(*value));
        }
    }
    return run;
}

TEST(SimulateTool, PlaysWholeMatchesAndReportsEachOneConsistently) {
    SimulateTool::Options options;
    options.matches = 3;
    options.difficultyRange = "3-4";
    options.seed = 11;
    options.json = true;
    SimulateRun run = Simulate(options);
    ASSERT_EQ(run.status, 0) << run.err;
    // Simulate drops unparsed lines from lines silently, so equal sizes are what proves that the
    // whole output was JSON.
    ASSERT_EQ(run.lines.size(), run.raw.size()) << "every line is JSON";
    // Three matches, one summary per difficulty played, then the speed.
    ASSERT_EQ(run.lines.size(), 3u + 2u + 1u);

    // The range is walked in order and begins again after its end: 3, 4, then 3.
    const int difficulties[] = {3, 4, 3};
    for (int i = 0; i < 3; ++i) {
        const JsonValue& match = run.lines[static_cast<size_t>(i)];
        SCOPED_TRACE(run.raw[static_cast<size_t>(i)]);
        EXPECT_EQ(match["match"].number, i + 1);
        EXPECT_EQ(match["difficulty"].number, difficulties[i]);
        const double player = match["player"].number;
        const double opponent = match["opponent"].number;
        EXPECT_NE(player, opponent) << "a decided match";
        EXPECT_EQ(match["winner"].text, player > opponent ? "player" : "opponent");
        // Every strike is a point in some round's pot, and every pot goes to one side.
        EXPECT_EQ(player + opponent, match["strikes"].number);
        EXPECT_GE(match["rounds"].number, 3);
        // Rounds end by knock-out, one for each.
        EXPECT_EQ(match["knockouts"].number, match["rounds"].number);
        EXPECT_GT(match["gameSeconds"].number, 0.0);
    }
    EXPECT_EQ(run.lines[3]["summary"]["difficulty"].number, 3);
    // Difficulty 3 was played in the first and third match, difficulty 4 in the second.
    EXPECT_EQ(run.lines[3]["summary"]["matches"].number, 2);
    EXPECT_EQ(run.lines[4]["summary"]["difficulty"].number, 4);
    EXPECT_GT(run.lines[5]["speed"]["realTimeFactor"].number, 0.0);
}

TEST(SimulateTool, TheSameSeedPlaysTheSameMatches) {
    SimulateTool::Options options;
    options.matches = 2;
    options.difficulty = 6;
    options.seed = 5;
    SimulateRun first = Simulate(options);
    SimulateRun second = Simulate(options);
    ASSERT_EQ(first.status, 0) << first.err;
    // Two match lines and the speed line are the least that can be printed.
    ASSERT_GE(first.raw.size(), 3u);
    ASSERT_EQ(first.raw.size(), second.raw.size());
    // All but the speed line, which is wall-clock time.
    for (size_t i = 0; i + 1 < first.raw.size(); ++i) {
        EXPECT_EQ(first.raw[i], second.raw[i]);
    }
    // Makes sure that the line left out above really was the speed line and not a match.
    EXPECT_EQ(first.raw.back().rfind("speed: ", 0), 0u) << first.raw.back();
}

TEST(SimulateTool, TheProgressBarGoesToStandardErrorOnly) {
    SimulateTool::Options options;
    options.matches = 2;
    options.difficulty = 3;
    options.seed = 4;
    // Run with the same seed and without the bar, as the text that the second run must reproduce.
    SimulateRun quiet = Simulate(options);
    options.progress = true;
    SimulateRun shown = Simulate(options);
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_TRUE(quiet.err.empty()) << quiet.err;
    EXPECT_NE(shown.err.find("] 1/2"), std::string::npos) << shown.err;
    // The line break after the last count ends the bar's line on standard error.
    EXPECT_NE(shown.err.find("] 2/2\n"), std::string::npos) << shown.err;
    ASSERT_EQ(shown.raw.size(), quiet.raw.size());
    for (size_t i = 0; i + 1 < shown.raw.size(); ++i) {
        EXPECT_EQ(shown.raw[i], quiet.raw[i]);
    }
}

// Past the last level the game offers a fresh start; the simulation takes it and plays on.
TEST(SimulateTool, PlaysOnPastTheLastLevel) {
    ToolsTest::TempFolder folder;
    std::string levels(ContentLoader::EmbeddedLevels());
    // The first two records only.
    size_t third = levels.find("[[level]]");
    // The first find gives record 1 and the two rounds move on to records 2 and 3, so cutting at
    // third keeps two records. Searching from third + 1 steps past the current match. The npos
    // test matters because npos + 1 wraps to 0 and would start the search over.
    for (int i = 0; i < 2 && third != std::string::npos; ++i) {
        third = levels.find("[[level]]", third + 1);
    }
    ASSERT_NE(third, std::string::npos);
    folder.Write("content/levels.toml", levels.substr(0, third));
    folder.Write("content/outfits.toml", ContentLoader::EmbeddedOutfits());

    SimulateTool::Options options;
    // Six matches on two levels leave room to win both and start over, even with some matches
    // lost.
    options.matches = 6;
    options.difficulty = 0;
    options.skill = 1.0f;
    options.seed = 9;
    options.json = true;
    options.content = (folder / "content").string();
    SimulateRun run = Simulate(options);
    ASSERT_EQ(run.status, 0) << run.err;
    // Summary and speed lines follow the matches, so there may be more than six.
    ASSERT_GE(run.lines.size(), 6u);
    int wonLast = 0;
    int previousLevel = 0;
    for (size_t i = 0; i < 6; ++i) {
        const JsonValue& match = run.lines[i];
        const int level = static_cast<int>(match["level"].number);
        EXPECT_GE(level, 1);
        EXPECT_LE(level, 2);
        // Only a step from level 2 back to level 1 counts. A repeated level or a step from 1 to 2
        // does not, and the starting value 0 keeps the first match from counting.
        if (previousLevel == 2 && level == 1) {
            ++wonLast;
        }
        previousLevel = level;
    }
    EXPECT_GE(wonLast, 1) << "the levels began again after the last";
}

// One refused command line: the test's name, the arguments after the program name, and text that
// the error must contain.
struct BadOptions {
    const char* name;
    std::vector<std::string> args;
    const char* says;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadOptions. Failures then show the case's name instead of the struct's bytes.
void PrintTo(const BadOptions& options, std::ostream* out) {
    *out << options.name;
}

class SimulateRefuses : public ::testing::TestWithParam<BadOptions> {};

TEST_P(SimulateRefuses, WithOneLineAndStatusTwo) {
    CLI::App app;
    SimulateTool::Options options;
    SimulateTool::Add(app, options);
    CommandLine::UseOneLineErrors(app);
    std::vector<std::string> args = GetParam().args;
    // The parser takes the first entry as the program's name. The other pointers borrow from args,
    // which must stay alive and unchanged until the parse is done.
    std::vector<const char*> argv = {"fuse-rally"};
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    // A value that neither path below is expected to give, so the check for 2 cannot pass by
    // accident.
    int status = -1;
    // A refusal can come from the parser, as an exception that Exit turns into a status and a
    // message, or from Run itself. The checks below are the same for both.
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
        status = SimulateTool::Run(options, out, err);
    } catch (const CLI::ParseError& error) {
        status = CommandLine::Exit(app, error, out, err);
    }
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.str().find(GetParam().says), std::string::npos) << err.str();
    // Needed before the next check: for an empty string find gives npos and size() - 1 wraps to
    // the same value, so the comparison would pass.
    ASSERT_FALSE(err.str().empty());
    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << "one line: " << err.str();
    EXPECT_TRUE(out.str().empty());
}

// The lambda makes each case's name part of the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Options, SimulateRefuses,
    ::testing::Values(
        BadOptions{"NoMatches", {"simulate", "--matches", "0"}, "--matches"},
        BadOptions{"DifficultyAboveTheTop", {"simulate", "--difficulty", "11"}, "--difficulty"},
        BadOptions{"BothDifficultyChoices",
                   {"simulate", "--difficulty", "2", "--difficulty-range", "1-3"},
                   "--difficulty"},
        BadOptions{"RangeBackwards", {"simulate", "--difficulty-range", "5-2"}, "'5-2' is not A-B"},
        BadOptions{"RangePastTheTop", {"simulate", "--difficulty-range", "0-12"}, "'0-12' is not A-B"},
        BadOptions{"RangeInWords", {"simulate", "--difficulty-range", "three"}, "'three' is not A-B"},
        BadOptions{"SkillAboveOne", {"simulate", "--skill", "1.5"}, "--skill"},
        BadOptions{"MissingContentFolder", {"simulate", "--content", "/no/such/folder"}, "--content"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
