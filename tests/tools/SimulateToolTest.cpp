// The simulate command: whole matches headless, what it prints and what it refuses.

#include "tools/SimulateTool.h"

#include "JsonValue.h"
#include "TempFolder.h"
#include "content/ContentLoader.h"
#include "tools/CommandLine.h"
#include "tools/SimulationReport.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace Project::Scripts;
using ToolsTest::JsonValue;

namespace {

// Plays real matches through the simulate command in-process and checks both of its output streams
// and its status. Simulate() gathers one run into a SimulateRun, and the tests of match rules,
// repeatable seeds, parallel workers and grids read from that. The matches are really played, so
// those tests hold relations between the printed numbers rather than fixed scores. The HTML report
// is also built directly from made-up data. Bad command lines go through the CLI11 parser before
// the run, so a refusal may come from either of the two.
struct SimulateRun {
    int status = 0;
    std::vector<JsonValue> lines;
    std::vector<std::string> raw;
    std::string err;
};

// Fills `raw` with each printed line and `lines` with just those that parse as JSON. An index
// means the same line in both only when their sizes agree, so a test that needs that has to check
// it first. A line that fails to parse is dropped from `lines` without failing here.
SimulateRun Simulate(const SimulateTool::Options& options) {
    std::ostringstream out;
    std::ostringstream err;
    SimulateRun run;
    run.status = SimulateTool::Run(options, out, err);
    run.err = err.str();
    std::istringstream lines(out.str());
    // std::getline takes the newline off and yields no extra empty line after a final one, so the
    // size of `raw` is the number of lines printed.
    for (std::string line; std::getline(lines, line);) {
        run.raw.push_back(line);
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
    ASSERT_EQ(run.lines.size(), run.raw.size()) << "every line is JSON";
    // Three matches, one summary per difficulty played, then the speed.
    ASSERT_EQ(run.lines.size(), 3u + 2u + 1u);

    // The range is dealt out in turn and begins again at its end: "3-4" over three matches gives
    // 3, 4, 3. Difficulty 3 is therefore met twice, which the first summary below must show, and
    // two summaries are due in all.
    const int difficulties[] = {3, 4, 3};
    int backAgain = 0;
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
        EXPECT_EQ(match["knockouts"].number, match["rounds"].number);
        EXPECT_GT(match["gameSeconds"].number, 0.0);

        // Each round: who was struck took nothing, the other side took the pot, and the pot is the
        // round's strikes.
        const JsonValue& rounds = match["roundDetail"];
        // Fatal, because the sums below mean nothing if a round is missing from the detail or left
        // over in it.
        ASSERT_EQ(rounds.items.size(), static_cast<size_t>(match["rounds"].number));
        double tookByPlayer = 0.0;
        double tookByOpponent = 0.0;
        double strikes = 0.0;
        // The player serves first; then the side that took the last pot.
        std::string server = "player";
        for (const JsonValue& round : rounds.items) {
            EXPECT_EQ(round["served"].text, server);
            // From here on `server` already names who serves the next round: the side that was not
            // struck. The checks further down must read round["served"] for the current round
            // instead.
            server = round["struck"].text == "player" ? "opponent" : "player";
            const std::string& struck = round["struck"].text;
            EXPECT_TRUE(struck == "player" || struck == "opponent") << struck;
            EXPECT_TRUE(round["from"].text == "front" || round["from"].text == "behind")
                << round["from"].text;
            EXPECT_GE(round["strikes"].number, 1) << "every round starts with a serve";
            EXPECT_EQ(round["pot"].number, round["strikes"].number);
            // The serve counts as a strike of the side that made it, so a serving player has at
            // least 1. When the opponent serves, the player may be struck before touching the
            // bomb, and 0 is allowed.
            EXPECT_GE(round["playerStrikes"].number, round["served"].text == "player" ? 1 : 0) << "the serve";
            EXPECT_LE(round["playerStrikes"].number, round["strikes"].number);
            // More than turn and turn about: the opponent let the bomb by and it came back off the far
            // wall to the player. These seeds' weak opponents do that often.
            const double inTurn =
                std::floor((round["strikes"].number + (round["served"].text == "player")) / 2);
            // A single round above its share does not fail. It is only counted, and one such round
            // anywhere in the three matches satisfies the check after the loop.
            backAgain += round["playerStrikes"].number > inTurn ? 1 : 0;
            EXPECT_GT(round["seconds"].number, 0.0);
            EXPECT_GE(round["passedPlayer"].number, 0.0);
            (struck == "opponent" ? tookByPlayer : tookByOpponent) += round["pot"].number;
            strikes += round["strikes"].number;
        }
        // The pots summed round by round must give the match totals back exactly. Comparing
        // doubles for equality holds here because they carry small whole numbers.
        EXPECT_EQ(tookByPlayer, player);
        EXPECT_EQ(tookByOpponent, opponent);
        EXPECT_EQ(strikes, match["strikes"].number);
    }
    EXPECT_GT(backAgain, 0) << "strikes are counted for who made them, not by turns";
    const JsonValue& summary = run.lines[3]["summary"];
    EXPECT_GT(summary["returnRate"].number, 0.0);
    EXPECT_LE(summary["returnRate"].number, 1.0);
    EXPECT_EQ(run.lines[3]["summary"]["difficulty"].number, 3);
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
    // Two matches and the speed line at the least, so that the comparison below cannot pass by
    // having nothing to compare.
    ASSERT_GE(first.raw.size(), 3u);
    ASSERT_EQ(first.raw.size(), second.raw.size());
    // All but the speed line, which is wall-clock time.
    for (size_t i = 0; i + 1 < first.raw.size(); ++i) {
        EXPECT_EQ(first.raw[i], second.raw[i]);
    }
    // With a start position of 0, rfind can match only at the very beginning, which makes this a
    // prefix test. It also proves that the line the loop left out was the speed line and not a
    // match.
    EXPECT_EQ(first.raw.back().rfind("speed: ", 0), 0u) << first.raw.back();
}

TEST(SimulateTool, TheProgressBarGoesToStandardErrorOnly) {
    SimulateTool::Options options;
    options.matches = 2;
    options.difficulty = 3;
    options.seed = 4;
    SimulateRun quiet = Simulate(options);
    // The two runs differ in this option alone, so any difference on standard output would come
    // from the progress bar.
    options.progress = true;
    SimulateRun shown = Simulate(options);
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_TRUE(quiet.err.empty()) << quiet.err;
    EXPECT_NE(shown.err.find("] 1/2"), std::string::npos) << shown.err;
    // The newline is looked for after the last count, so that the finished bar ends its own line
    // and what follows on the terminal starts on a fresh one.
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
    // `third` starts at the first header and moves on one header a turn, so after two turns it
    // stands at the third. Cutting the text there keeps records one and two whole.
    for (int i = 0; i < 2 && third != std::string::npos; ++i) {
        third = levels.find("[[level]]", third + 1);
    }
    // With fewer than three records the search ends in npos, and substr would then keep the whole
    // file instead of two levels.
    ASSERT_NE(third, std::string::npos);
    folder.Write("content/levels.toml", levels.substr(0, third));
    folder.Write("content/outfits.toml", ContentLoader::EmbeddedOutfits());

    SimulateTool::Options options;
    options.matches = 6;
    options.difficulty = 0;
    options.skill = 1.0f;
    options.seed = 9;
    options.json = true;
    options.content = (folder / "content").string();
    SimulateRun run = Simulate(options);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_GE(run.lines.size(), 6u);
    int wonLast = 0;
    int previousLevel = 0;
    for (size_t i = 0; i < 6; ++i) {
        const JsonValue& match = run.lines[i];
        const int level = static_cast<int>(match["level"].number);
        EXPECT_GE(level, 1);
        EXPECT_LE(level, 2);
        // A step from level 2 to level 1 is the fresh start. previousLevel begins at 0, so the
        // first match, which has nothing before it, cannot be counted as one.
        if (previousLevel == 2 && level == 1) {
            ++wonLast;
        }
        previousLevel = level;
    }
    EXPECT_GE(wonLast, 1) << "the levels began again after the last";
}

// The lines of a run, all but the speed, which is wall-clock time.
std::vector<std::string> AllButSpeed(const SimulateRun& run) {
    // The checks here are EXPECT and not ASSERT because a fatal assertion returns without a value,
    // which a function with a result does not allow. The guard below therefore has to keep back()
    // and pop_back() off an empty vector. Searching for "speed" anywhere in the line suits both
    // the text and the JSON form.
    std::vector<std::string> lines = run.raw;
    EXPECT_FALSE(lines.empty());
    if (!lines.empty()) {
        EXPECT_NE(lines.back().find("speed"), std::string::npos) << lines.back();
        lines.pop_back();
    }
    return lines;
}

struct ParallelCase {
    const char* name;
    SimulateTool::Options options;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. Without it a failure would print the parameter as raw bytes.
void PrintTo(const ParallelCase& parallel, std::ostream* out) {
    *out << parallel.name;
}

// With no difficulty and an empty range, the game's own stepping decides the difficulty. The seed
// is the same for each plan, so runs of one plan can be compared line by line.
SimulateTool::Options Planned(int32_t matches, std::optional<int32_t> difficulty, std::string range,
                              bool json) {
    SimulateTool::Options options;
    options.matches = matches;
    options.difficulty = difficulty;
    options.difficultyRange = std::move(range);
    options.seed = 21;
    options.json = json;
    return options;
}

// In a grid `matches` is the length of the staircase run for each skill, and `matchesPerCell`
// applies to each pair of skill and difficulty. Here that makes 2 x 2 x 1 = 4 cell matches and 2 x
// 2 = 4 staircase matches.
SimulateTool::Options SmallGrid() {
    SimulateTool::Options options = Planned(2, std::nullopt, "4-5", true);
    options.grid = true;
    options.skills = "0,1";
    options.matchesPerCell = 1;
    return options;
}

class SerialAndParallel : public ::testing::TestWithParam<ParallelCase> {};

// Whatever worker plays a match, on its own game, it plays the same match; the lines come in order.
TEST_P(SerialAndParallel, PrintTheSameLines) {
    // A copy, since the parameter is const and the two runs must differ in `jobs` and nothing
    // else.
    SimulateTool::Options options = GetParam().options;
    options.jobs = 1;
    const SimulateRun serial = Simulate(options);
    options.jobs = 8;
    const SimulateRun parallel = Simulate(options);
    ASSERT_EQ(serial.status, 0) << serial.err;
    ASSERT_EQ(parallel.status, 0) << parallel.err;
    EXPECT_EQ(AllButSpeed(serial), AllButSpeed(parallel));
    // The parallel run did share the matches out.
    const std::string& speed = parallel.raw.back();
    // One pattern for the text form and one for the JSON form. The comma after the 1 keeps a count
    // such as 10 from matching. The exact number of workers is left open, and only a lone worker
    // is ruled out.
    EXPECT_EQ(speed.find("1 worker,"), std::string::npos) << speed;
    EXPECT_EQ(speed.find("\"workers\":1,"), std::string::npos) << speed;
    EXPECT_NE(speed.find("workers"), std::string::npos) << speed;
}

// Between them the cases cover a difficulty range, the text output and a grid. The names become
// part of the test names, so they may hold only letters and digits and must differ from one
// another.
INSTANTIATE_TEST_SUITE_P(Runs, SerialAndParallel,
                         ::testing::Values(ParallelCase{"DifficultyRange",
                                                        Planned(5, std::nullopt, "2-6", true)},
                                           ParallelCase{"FixedDifficultyInText", Planned(4, 3, "", false)},
                                           ParallelCase{"Grid", SmallGrid()}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(SimulateTool, TheGamesOwnDifficultyStepsWithEachOutcome) {
    SimulateTool::Options options = Planned(4, std::nullopt, "", true);
    options.skill = 1.0f;
    // Each match here needs the outcome of the one before it for its difficulty, so asking for two
    // workers must not break that chain.
    options.jobs = 2;
    SimulateRun run = Simulate(options);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_GE(run.lines.size(), 4u);
    int expected = 0;
    for (size_t i = 0; i < 4; ++i) {
        const JsonValue& match = run.lines[i];
        EXPECT_EQ(match["difficulty"].number, expected) << run.raw[i];
        EXPECT_EQ(match["level"].number, static_cast<double>(i + 1)) << "the levels follow the match numbers";
        // A win moves one up and a loss one down, held within 0 to 10. Win, win, loss gives
        // difficulties 0, 1, 2 and then 1, while a loss at 0 stays at 0. The level, by contrast,
        // goes up whoever wins.
        expected = std::clamp(expected + (match["winner"].text == "player" ? 1 : -1), 0, 10);
    }
}

TEST(SimulateTool, AGridPlaysEveryCellAndARunPerSkillAndWritesItsReport) {
    ToolsTest::TempFolder folder;
    SimulateTool::Options options = SmallGrid();
    options.matches = 3;
    options.matchesPerCell = 2;
    options.report = (folder / "balance.html").string();
    SimulateRun run = Simulate(options);
    ASSERT_EQ(run.status, 0) << run.err;

    // These point into run.lines, which must not be changed while they are in use.
    std::vector<const JsonValue*> cells;
    std::vector<const JsonValue*> stairs;
    for (const JsonValue& line : run.lines) {
        if (line.Has("cell")) {
            cells.push_back(&line["cell"]);
        } else if (line.Has("staircase")) {
            stairs.push_back(&line["staircase"]);
        }
    }
    // Two skills by two difficulties, in order.
    ASSERT_EQ(cells.size(), 4u);
    // The skill is the outer loop and the difficulty the inner one, so both difficulties of skill
    // 0 come before those of skill 1.
    const double expected[][2] = {{0, 4}, {0, 5}, {1, 4}, {1, 5}};
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ((*cells[i])["skill"].number, expected[i][0]);
        EXPECT_EQ((*cells[i])["difficulty"].number, expected[i][1]);
        EXPECT_EQ((*cells[i])["matches"].number, 2);
        const JsonValue& decided = (*cells[i])["decided"];
        EXPECT_GE(decided["serve"].number + decided["front"].number + decided["rebound"].number, 6)
            << "two matches of three rounds at least";
    }
    ASSERT_EQ(stairs.size(), 2u);
    for (const JsonValue* stair : stairs) {
        const std::vector<JsonValue>& steps = (*stair)["difficulties"].items;
        ASSERT_EQ(steps.size(), 3u);
        EXPECT_EQ(steps[0].number, 0) << "a fresh record starts at the bottom";
        for (size_t i = 1; i < steps.size(); ++i) {
            // At most 1 rather than exactly 1, because a loss at the bottom leaves the difficulty
            // where it was.
            EXPECT_LE(std::abs(steps[i].number - steps[i - 1].number), 1);
        }
    }

    std::ifstream file(options.report, std::ios::binary);
    const std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("</html>"), std::string::npos);
}

// The page stands alone and shows what it is given as text, never as markup.
TEST(SimulationReport, IsSelfContainedAndEscapesWhatItWrites) {
    SimulationReport::Data data;
    // Holds all five characters that HTML escaping has to replace: both angle brackets, the
    // ampersand and both kinds of quote.
    data.caption = "--content <script>alert('x')</script> & \"more\"";
    data.skills = {0.0f, 1.0f};
    data.lowDifficulty = 2;
    data.highDifficulty = 3;
    for (float skill : data.skills) {
        for (int32_t d = 2; d <= 3; ++d) {
            // Each cell has ten matches, with 8 won at skill 1 and 2 at skill 0. The table lookup
            // at the end relies on this: 8 of 10 is the 80 it searches for.
            data.cells.push_back({skill, d, 10, skill > 0.5f ? 8 : 2, 30, 120, 300.0, 3, 7, 20});
        }
        data.staircases.push_back({skill, {0, 1, 2, 1}});
    }
    const std::string page = SimulationReport::Html(data);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;more&quot;"),
              std::string::npos);
    // Six charts, each closed; nothing fetched from elsewhere.
    size_t charts = 0;
    // Searching again from at + 1 steps past the match just found; from `at` itself the loop would
    // never end.
    for (size_t at = page.find("<svg"); at != std::string::npos; at = page.find("<svg", at + 1)) {
        ++charts;
    }
    EXPECT_EQ(charts, 6u);
    size_t closed = 0;
    for (size_t at = page.find("</svg>"); at != std::string::npos; at = page.find("</svg>", at + 1)) {
        ++closed;
    }
    EXPECT_EQ(closed, charts);
    EXPECT_EQ(page.find(" src="), std::string::npos);
    EXPECT_EQ(page.find("href"), std::string::npos);
    EXPECT_EQ(page.find("url("), std::string::npos);
    // The win-rate table: 80% for skill 1 at both difficulties.
    EXPECT_NE(page.find(">80</td>"), std::string::npos);
}

struct BadOptions {
    const char* name;
    std::vector<std::string> args;
    const char* says;
};

void PrintTo(const BadOptions& options, std::ostream* out) {
    *out << options.name;
}

class SimulateRefuses : public ::testing::TestWithParam<BadOptions> {};

// Holds the parser's refusals and the command's own to one contract: status 2, a single line on
// standard error and nothing on standard output.
TEST_P(SimulateRefuses, WithOneLineAndStatusTwo) {
    CLI::App app;
    SimulateTool::Options options;
    SimulateTool::Add(app, options);
    CommandLine::UseOneLineErrors(app);
    std::vector<std::string> args = GetParam().args;
    // argv[0] is the program name, which the parser does not read as an argument. The pointers
    // added below refer to the strings in `args`, which must stay alive and unchanged until
    // parsing is done.
    std::vector<const char*> argv = {"fuse-rally"};
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    int status = -1;
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
        status = SimulateTool::Run(options, out, err);
    } catch (const CLI::ParseError& error) {
        status = CommandLine::Exit(app, error, out, err);
    }
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.str().find(GetParam().says), std::string::npos) << err.str();
    // This has to come before the next check. For an empty string size() - 1 wraps round to npos,
    // which is also what find returns, so silence would pass as one line.
    ASSERT_FALSE(err.str().empty());
    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << "one line: " << err.str();
    EXPECT_TRUE(out.str().empty());
}

// The expected text mostly names the option at fault, but where an option needs another one it
// names the missing one: --report without a grid must mention --grid.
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
        BadOptions{"MissingContentFolder", {"simulate", "--content", "/no/such/folder"}, "--content"},
        BadOptions{"NoJobs", {"simulate", "--jobs", "0"}, "--jobs"},
        BadOptions{"ReportWithoutGrid", {"simulate", "--report", "/tmp/balance.html"}, "--grid"},
        BadOptions{"SkillsWithoutGrid", {"simulate", "--skills", "0,1"}, "--grid"},
        BadOptions{"GridAndOneSkill", {"simulate", "--grid", "--skill", "0.5"}, "--skill"},
        BadOptions{"SkillsAboveOne", {"simulate", "--grid", "--skills", "0,1.5"}, "'1.5' is not a skill"},
        BadOptions{"SkillsEmpty", {"simulate", "--grid", "--skills", "0,,1"}, "--skills"},
        BadOptions{"SkillsTwice", {"simulate", "--grid", "--skills", "0.5,0.5"}, "listed twice"},
        BadOptions{"NoCells", {"simulate", "--grid", "--matches-per-cell", "0"}, "--matches-per-cell"},
        BadOptions{"ReportInAMissingFolder",
                   {"simulate", "--grid", "--report", "/no/such/folder/balance.html"},
                   "no folder"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
