/*
 * Plays many whole matches through a pool of workers and reports how the autopilot fared, for
 * balancing the difficulty. Run checks the options, lays out a list of runs with their seeds fixed
 * in advance, and hands it to SimulationPool::Play. A callback receives each finished match,
 * prints it or adds it to the Totals of its difficulty or grid cell, and the summaries, the speed
 * line and the optional HTML page follow once play has ended. The order of the run list matters:
 * in a grid the first runs are the staircases, one a skill, and the callback tells them from cells
 * by index.
 */
#include "tools/SimulateTool.h"

#include "flow/GameController.h"
#include "tools/CommandLine.h"
#include "tools/JsonWriter.h"
#include "tools/Simulation.h"
#include "tools/SimulationPool.h"
#include "tools/SimulationReport.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <thread>

namespace Project::Scripts {

namespace {

// Running sums over the matches of one difficulty or one grid cell. Only sums are stored and the
// ratios are worked out when asked for, each giving 0 instead of dividing by zero.
struct Totals {
    int32_t matches = 0;
    int32_t playerWins = 0;
    int32_t rounds = 0;
    int32_t strikes = 0;
    // Summed over rounds, not matches, so the mean is taken with `rounds`.
    double roundSeconds = 0.0;
    double longestRoundSeconds = 0.0;
    // Each detailed round is counted in exactly one of `serve`, `front` and `rebound`, so these
    // three add up to the whole that Share divides by.
    int32_t serve = 0;
    int32_t front = 0;
    int32_t rebound = 0;
    int32_t returns = 0;
    int32_t metFront = 0; // bombs that came at the player's face

    void Add(const Simulation::Match& match) {
        ++matches;
        playerWins += match.playerWon ? 1 : 0;
        rounds += match.rounds;
        strikes += match.strikes;
        roundSeconds += match.totalRoundSeconds;
        longestRoundSeconds = std::max(longestRoundSeconds, match.longestRoundSeconds);
        for (const Simulation::Round& round : match.roundDetail) {
            returns += round.PlayerReturns();
            metFront += round.MetFromTheFront();
            // Nobody returned it: the serve decided the round, whichever way it came.
            if (round.strikes <= 1) {
                ++serve;
            } else if (round.fromBehind) {
                // Reached only with two strikes or more: a round with one strike that came from
                // behind was already counted as `serve`, while one with four strikes from behind
                // counts here.
                ++rebound;
            } else {
                ++front;
            }
        }
    }
    // Taking a double makes whole counts divide as fractions: 45 strikes over 10 rounds give 4.5.
    double PerRound(double value) const { return rounds > 0 ? value / rounds : 0.0; }
    double WinRate() const { return matches > 0 ? static_cast<double>(playerWins) / matches : 0.0; }
    // Of the bombs that came at the player, the share it struck back.
    double ReturnRate() const { return metFront > 0 ? static_cast<double>(returns) / metFront : 0.0; }
    double Share(int32_t count) const {
        const int32_t all = serve + front + rebound;
        return all > 0 ? static_cast<double>(count) / all : 0.0;
    }
};

// The separator is looked for from the second character, so a leading minus stays with the first
// number: "-1-5" splits into -1 and 5, for the limits to judge. "3-7" gives 3 and 7, and "7-3" is
// read but refused by the last test. `low` and `high` may already be overwritten when this returns
// false, so the caller must not go on with them.
bool ParseRange(const std::string& text, int32_t& low, int32_t& high) {
    const size_t dash = text.find('-', 1);
    if (dash == std::string::npos) {
        return false;
    }
    auto whole = [](std::string_view part, int32_t& value) {
        // The conversion must use up the whole part, so "3x" fails, as does a number too large for
        // the type.
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        return !part.empty() && error == std::errc() && end == part.data() + part.size();
    };
    return whole(std::string_view(text).substr(0, dash), low) &&
           whole(std::string_view(text).substr(dash + 1), high) && low >= GameController::MinDifficulty &&
           high <= GameController::MaxDifficulty && low <= high;
}

// "0,0.5,1": distinct skills, each from 0 to 1; empty with the reason in `error` otherwise.
std::vector<float> ParseSkills(const std::string& text, std::string& error) {
    std::vector<float> skills;
    std::set<float> seen;
    // For "0,0.5,1" the parts start at 0, 2 and 6, and the last one ends the loop because no comma
    // follows it. An empty part, as after a trailing comma, goes through the same check as any
    // other.
    size_t from = 0;
    while (true) {
        const size_t comma = text.find(',', from);
        const std::string part =
            text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        // The check has to come before std::stof, which throws on text that is not a number.
        error = CommandLine::CheckSkill(part);
        if (!error.empty()) {
            return {};
        }
        const float skill = std::stof(part);
        // Compared as numbers, so "0.5" and "0.50" are the same skill. A repeat would add its
        // matches to the same grid cell, since cells are keyed by skill and difficulty.
        if (!seen.insert(skill).second) {
            error = "skill " + part + " is listed twice";
            return {};
        }
        skills.push_back(skill);
        if (comma == std::string::npos) {
            return skills;
        }
        from = comma + 1;
    }
}

// snprintf cuts the text to the buffer, so a huge value is shortened and cannot overrun it. One
// decimal turns 12.345 into 12.3.
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// One line a match in either form. The round-by-round detail goes into the JSON alone; the text
// keeps to the totals.
void PrintMatch(std::ostream& out, bool json, int index, const Simulation::Match& match) {
    const char* winner = match.playerWon ? "player" : "opponent";
    if (json) {
        JsonWriter line;
        line.BeginObject();
        line.Key("match").Int(index);
        line.Key("level").Int(match.level);
        line.Key("difficulty").Int(match.difficulty);
        line.Key("winner").String(winner);
        line.Key("player").Int(match.playerTotal);
        line.Key("opponent").Int(match.opponentTotal);
        line.Key("rounds").Int(match.rounds);
        line.Key("strikes").Int(match.strikes);
        line.Key("knockouts").Int(match.knockouts);
        line.Key("gameSeconds").Double(match.gameSeconds);
        line.Key("roundDetail").BeginArray();
        for (const Simulation::Round& round : match.roundDetail) {
            line.BeginObject();
            line.Key("served").String(round.playerServed ? "player" : "opponent");
            line.Key("struck").String(round.playerStruck ? "player" : "opponent");
            line.Key("from").String(round.fromBehind ? "behind" : "front");
            line.Key("strikes").Int(round.strikes);
            line.Key("playerStrikes").Int(round.playerStrikes);
            line.Key("pot").Int(round.pot);
            line.Key("seconds").Double(round.seconds);
            line.Key("passedPlayer").Int(round.passedPlayer);
            line.EndObject();
        }
        line.EndArray();
        line.EndObject();
        out << line.Text() << '\n';
        return;
    }
    out << "match " << index << ": level " << match.level << ", difficulty " << match.difficulty << ", "
        << winner << " won " << match.playerTotal << "-" << match.opponentTotal << ", " << match.rounds
        << " rounds, " << match.strikes << " strikes, " << match.knockouts << " knock-outs, "
        << Fixed(match.gameSeconds, 1) << " s\n";
}

// Adds keys to an object the caller has already opened and must close. It writes the counts
// themselves, where DecidedText gives percentages.
void DecidedJson(JsonWriter& line, const Totals& totals) {
    line.Key("returnRate").Double(totals.ReturnRate());
    line.Key("decided").BeginObject();
    line.Key("serve").Int(totals.serve);
    line.Key("front").Int(totals.front);
    line.Key("rebound").Int(totals.rebound);
    line.EndObject();
}

// With 12 rounds on the serve, 6 at the face and 2 off the wall, the shares read 60%, 30% and 10%.
// Each is rounded by itself, so they need not add up to exactly 100.
std::string DecidedText(const Totals& totals) {
    return "returned " + Fixed(totals.ReturnRate() * 100.0, 0) + "% of the bombs that came at it, decided " +
           Fixed(totals.Share(totals.serve) * 100.0, 0) + "% on the serve, " +
           Fixed(totals.Share(totals.front) * 100.0, 0) + "% at the face, " +
           Fixed(totals.Share(totals.rebound) * 100.0, 0) + "% off the end wall";
}

// The JSON nests everything under one "summary" key, so a reader can tell this line from the match
// lines printed before it.
void PrintSummary(std::ostream& out, bool json, int32_t difficulty, const Totals& totals) {
    if (json) {
        JsonWriter line;
        line.BeginObject().Key("summary").BeginObject();
        line.Key("difficulty").Int(difficulty);
        line.Key("matches").Int(totals.matches);
        line.Key("autopilotWinRate").Double(totals.WinRate());
        line.Key("meanRoundSeconds").Double(totals.PerRound(totals.roundSeconds));
        line.Key("longestRoundSeconds").Double(totals.longestRoundSeconds);
        line.Key("strikesPerRound").Double(totals.PerRound(totals.strikes));
        DecidedJson(line, totals);
        line.EndObject().EndObject();
        out << line.Text() << '\n';
        return;
    }
    out << "difficulty " << difficulty << ": " << totals.matches << " matches, autopilot won "
        << Fixed(totals.WinRate() * 100.0, 0) << "%, rounds "
        << Fixed(totals.PerRound(totals.roundSeconds), 1) << " s on average and "
        << Fixed(totals.longestRoundSeconds, 1) << " s at the longest, "
        << Fixed(totals.PerRound(totals.strikes), 1) << " strikes a round, " << DecidedText(totals) << '\n';
}

// Much like PrintSummary with the skill added, but the longest round is left out here.
void PrintCell(std::ostream& out, bool json, float skill, int32_t difficulty, const Totals& totals) {
    if (json) {
        JsonWriter line;
        line.BeginObject().Key("cell").BeginObject();
        line.Key("skill").Double(skill);
        line.Key("difficulty").Int(difficulty);
        line.Key("matches").Int(totals.matches);
        line.Key("autopilotWinRate").Double(totals.WinRate());
        line.Key("meanRoundSeconds").Double(totals.PerRound(totals.roundSeconds));
        line.Key("strikesPerRound").Double(totals.PerRound(totals.strikes));
        DecidedJson(line, totals);
        line.EndObject().EndObject();
        out << line.Text() << '\n';
        return;
    }
    out << "skill " << Fixed(skill, 2) << ", difficulty " << difficulty << ": " << totals.matches
        << " matches, autopilot won " << Fixed(totals.WinRate() * 100.0, 0) << "%, rounds "
        << Fixed(totals.PerRound(totals.roundSeconds), 1) << " s, "
        << Fixed(totals.PerRound(totals.strikes), 1) << " strikes a round, " << DecidedText(totals) << '\n';
}

// The mean difficulty over the second half of a run: where the staircase settled.
double Settled(const std::vector<int32_t>& difficulties) {
    // Five matches at 0, 1, 2, 3, 4 start from index 2 and average to 3. An odd count puts the
    // middle match in the second half, a single match is its own average, and an empty list gives
    // 0.
    const size_t from = difficulties.size() / 2;
    double sum = 0.0;
    for (size_t i = from; i < difficulties.size(); ++i) {
        sum += difficulties[i];
    }
    return difficulties.size() > from ? sum / static_cast<double>(difficulties.size() - from) : 0.0;
}

void PrintStaircase(std::ostream& out, bool json, float skill, const std::vector<int32_t>& difficulties) {
    if (json) {
        JsonWriter line;
        line.BeginObject().Key("staircase").BeginObject();
        line.Key("skill").Double(skill);
        line.Key("difficulties").BeginArray();
        for (int32_t difficulty : difficulties) {
            line.Int(difficulty);
        }
        line.EndArray();
        line.Key("settled").Double(Settled(difficulties));
        line.EndObject().EndObject();
        out << line.Text() << '\n';
        return;
    }
    out << "skill " << Fixed(skill, 2) << " on the game's own difficulty:";
    for (int32_t difficulty : difficulties) {
        out << ' ' << difficulty;
    }
    out << "; " << Fixed(Settled(difficulties), 1) << " on average over the second half\n";
}

// The carriage return draws each bar over the last one, and the line break comes only with the
// final match. At 7 of 20 the bar has 7 * 30 / 20 = 10 marks filled; with nothing to do it is
// drawn full.
void PrintProgress(std::ostream& err, int done, int all) {
    constexpr int Width = 30;
    const int filled = all > 0 ? done * Width / all : Width;
    err << "\r[" << std::string(static_cast<size_t>(filled), '#')
        << std::string(static_cast<size_t>(Width - filled), '.') << "] " << done << "/" << all
        << (done == all ? "\n" : "") << std::flush;
}

// The standard library may answer 0 when it cannot tell the number of cores, hence the floor of
// one.
int DefaultJobs() {
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace

CLI::App* SimulateTool::Add(CLI::App& app, Options& options) {
    CLI::App* simulate = app.add_subcommand(
        "simulate", "play whole matches headless, the autopilot against the opponent; a balancing report");
    simulate
        ->add_option("--matches", options.matches,
                     "how many matches (default 10; with --grid, the length of each skill's run on the "
                     "game's own difficulty)")
        ->check(CLI::Range(1, 1000000));
    // Kept in a variable so that the range option can exclude it: one fixed difficulty and a cycle
    // of several cannot both hold.
    auto* fixed =
        simulate->add_option("--difficulty", options.difficulty, "play every match at this difficulty")
            ->check(CLI::Range(GameController::MinDifficulty, GameController::MaxDifficulty));
    simulate
        ->add_option(
            "--difficulty-range", options.difficultyRange,
            "A-B: cycle the matches through these difficulties (with --grid: sweep them, default 0-10)")
        ->excludes(fixed);
    auto* skill =
        simulate
            ->add_option("--skill", options.skill, "the autopilot's skill, 0 (hopeless) to 1 (default 0.8)")
            ->check(CommandLine::CheckSkill, "SKILL");
    simulate->add_option("--seed", options.seed, "seed of the run (default 1)")
        ->check(CommandLine::CheckSeed, "SEED");
    simulate->add_option("--jobs", options.jobs, "worker processes (default: one per core)")
        ->check(CLI::Range(1, 4096));
    // A grid takes its skills from --skills, so a single --skill is refused beside it. The options
    // that mean something only in a grid name this flag in `needs`, which makes the parser refuse
    // them without it.
    auto* grid = simulate->add_flag("--grid", options.grid, "sweep skills x difficulties")->excludes(skill);
    simulate
        ->add_option("--skills", options.skills,
                     "with --grid: the skills, comma separated (default 0,0.2,0.4,0.6,0.8,1)")
        ->needs(grid);
    simulate
        ->add_option("--matches-per-cell", options.matchesPerCell,
                     "with --grid: matches per skill and difficulty (default 30)")
        ->check(CLI::Range(1, 100000))
        ->needs(grid);
    // The path is checked while the command line is parsed, so a refused one costs no play time,
    // although the page is written last.
    simulate->add_option("--report", options.report, "with --grid: write the balance as an HTML page")
        ->check(CommandLine::CheckOut, "FILE")
        ->needs(grid);
    simulate->add_flag("--json", options.json, "JSON lines instead of text");
    simulate
        ->add_option("--content", options.content,
                     "a folder with levels.toml and outfits.toml to play instead")
        ->check(CLI::ExistingDirectory);
    return simulate;
}

// Returns 2 when the options or records are refused before any match is played. It returns 1 when
// a match got stuck, the pool failed or the report could not be written, and 0 otherwise.
int SimulateTool::Run(const Options& options, std::ostream& out, std::ostream& err) {
    int32_t low = GameController::MinDifficulty;
    int32_t high = GameController::MaxDifficulty;
    const bool ranged = !options.difficultyRange.empty();
    if (ranged && !ParseRange(options.difficultyRange, low, high)) {
        err << "fuse-rally: --difficulty-range: '" << options.difficultyRange << "' is not A-B with "
            << GameController::MinDifficulty << " <= A <= B <= " << GameController::MaxDifficulty << '\n';
        return 2;
    }
    if (options.difficulty) {
        // One difficulty becomes a range of one, so a grid with --difficulty sweeps that
        // difficulty alone.
        low = high = *options.difficulty;
    }
    std::vector<float> skills{options.skill};
    if (options.grid) {
        std::string error;
        skills = ParseSkills(options.skills, error);
        // ParseSkills returns an empty list only together with a reason in `error`.
        if (skills.empty()) {
            err << "fuse-rally: --skills: " << error << '\n';
            return 2;
        }
    }
    // The records and the store are checked once, before any worker starts.
    {
        // This trial simulation is for its error message alone and is gone at the end of the
        // block, before the pool starts.
        Simulation::Opened opened = Simulation::Open({options.skill, options.seed, options.content});
        if (!opened.simulation) {
            err << opened.error << '\n';
            return 2;
        }
    }

    // Every match has its own seed, level and difficulty, known before it is played, so that the
    // runs can go to any worker; only the game's own difficulty chains a run's matches.
    std::vector<SimulationPool::Run> runs;
    // Match numbers count from 1 for the reader, while the plan's fourth value counts from 0. An
    // empty difficulty leaves the choice to the game.
    auto plan = [&](float skill, int32_t number, uint64_t seed, std::optional<int32_t> difficulty) {
        return SimulationPool::Plan{number, skill, seed, number - 1, difficulty};
    };
    // With no grid and no difficulty asked for, the matches form one run that follows the game's
    // own difficulty.
    const bool staircase = !options.grid && !ranged && !options.difficulty;
    if (options.grid || staircase) {
        // The game's own difficulty, from 0, one run a skill; long, so they go out first.
        for (float skill : skills) {
            // A skill's matches stay together in one run because each difficulty follows from the
            // matches before it. The seed depends on the match number alone, so match 5 has the
            // same seed at every skill.
            SimulationPool::Run run;
            for (int32_t i = 1; i <= options.matches; ++i) {
                run.matches.push_back(plan(skill, i,
                                           SimulationPool::MatchSeed(options.seed, static_cast<uint64_t>(i)),
                                           std::nullopt));
            }
            runs.push_back(std::move(run));
        }
    }
    if (options.grid) {
        // The same seeds at every skill: each skill meets the same draws of the game.
        for (float skill : skills) {
            for (int32_t d = low; d <= high; ++d) {
                for (int32_t k = 1; k <= options.matchesPerCell; ++k) {
                    // The seed is derived in two steps, first for the difficulty and then for the
                    // match: difficulty 3, match 2 uses number 1000003 and then 2. The skill takes
                    // no part in it.
                    const uint64_t seed = SimulationPool::MatchSeed(
                        SimulationPool::MatchSeed(options.seed, 1000000u + static_cast<uint64_t>(d)),
                        static_cast<uint64_t>(k));
                    // Each cell match is a run of its own, as it depends on no other, so one cell
                    // can be spread over several workers.
                    runs.push_back({{plan(skill, k, seed, d)}, 0});
                }
            }
        }
    } else if (!staircase) {
        for (int32_t i = 1; i <= options.matches; ++i) {
            // A range of 3-5 gives matches 1 to 4 the difficulties 3, 4, 5 and 3 again. ParseRange
            // has made sure that low is not above high, so the divisor is at least 1.
            const int32_t difficulty =
                options.difficulty ? *options.difficulty : low + (i - 1) % (high - low + 1);
            runs.push_back(
                {{plan(options.skill, i, SimulationPool::MatchSeed(options.seed, static_cast<uint64_t>(i)),
                       difficulty)},
                 0});
        }
    }
    int all = 0;
    for (const SimulationPool::Run& run : runs) {
        all += static_cast<int>(run.matches.size());
    }

    const int jobs = options.jobs > 0 ? options.jobs : DefaultJobs();
    std::map<int32_t, Totals> byDifficulty;
    // A float works as a key here because the filling and the later lookup both use the values
    // parsed into `skills`, with no arithmetic in between.
    std::map<std::pair<float, int32_t>, Totals> cells;
    // One list a skill in a grid, in the order their runs were added above. Otherwise it is empty
    // and the single staircase is reported through the ordinary match lines.
    std::vector<std::vector<int32_t>> stairs(options.grid ? skills.size() : 0);
    // `gameSeconds` adds up time inside the game and `busySeconds` the real time spent on each
    // match. With several workers the latter can exceed the time that passed on the clock.
    double gameSeconds = 0.0;
    double busySeconds = 0.0;
    int done = 0;
    int status = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    const std::string failed = SimulationPool::Play(
        runs, jobs, options.content,
        [&](size_t runIndex, size_t matchIndex, const SimulationPool::Played& played) {
            const SimulationPool::Plan& planned = runs[runIndex].matches[matchIndex];
            const Simulation::Match& match = played.match;
            // A stuck match is left out of all totals, so the win rates rest on finished matches
            // only.
            if (match.stuck) {
                if (options.progress) {
                    // The progress bar leaves the cursor on its own line, so the message needs a
                    // line break first.
                    err << '\n';
                }
                err << "fuse-rally: simulate: "
                    << (options.grid ? "skill " + Fixed(planned.skill, 2) + ", " : "") << "match "
                    << planned.number << " got stuck: " << match.stuckReason << '\n';
                status = 1;
                return false;
            }
            gameSeconds += played.gameSeconds;
            busySeconds += played.wallSeconds;
            if (options.grid) {
                // With six skills, runs 0 to 5 are staircases and run 6 starts the cells. Putting
                // other runs ahead of the staircases would mix the two up.
                if (runIndex < stairs.size()) {
                    stairs[runIndex].push_back(match.difficulty);
                    // The list is printed when the run's last match arrives, which counts on the
                    // matches of one run being delivered in order. A staircase cut short is not
                    // printed.
                    if (matchIndex + 1 == runs[runIndex].matches.size()) {
                        PrintStaircase(out, options.json, planned.skill, stairs[runIndex]);
                    }
                } else {
                    cells[{planned.skill, match.difficulty}].Add(match);
                }
            } else {
                PrintMatch(out, options.json, planned.number, match);
                byDifficulty[match.difficulty].Add(match);
            }
            if (options.progress) {
                // Progress goes to `err`, so `out` stays readable as JSON lines.
                PrintProgress(err, ++done, all);
            }
            return true;
        });
    // The tables and the speed line still follow, covering what was played before the failure.
    if (!failed.empty()) {
        err << failed << '\n';
        status = 1;
    }
    if (options.grid) {
        // Cells come out in the order the skills were given, not in the map's sorted order. A cell
        // with no finished match is left out, as can happen when play stops early.
        for (float skill : skills) {
            for (int32_t d = low; d <= high; ++d) {
                if (auto cell = cells.find({skill, d}); cell != cells.end()) {
                    PrintCell(out, options.json, skill, d, cell->second);
                }
            }
        }
    } else {
        // The map sorts by difficulty, so the summaries run from the lowest to the highest.
        for (const auto& [difficulty, totals] : byDifficulty) {
            PrintSummary(out, options.json, difficulty, totals);
        }
    }

    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // More workers than runs would have nothing to do: 8 jobs for 3 runs count as 3. The inner max
    // keeps the upper bound at 1 or more, since std::clamp needs bounds in order.
    const int workers = std::clamp(jobs, 1, std::max(1, static_cast<int>(runs.size())));
    // 600 s of play finished in 10 s is 60 times real time. If the matches took 40 s of worker
    // time in total, each worker ran at 15 times.
    const double factor = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    const double perCore = busySeconds > 0.0 ? gameSeconds / busySeconds : 0.0;
    if (options.json) {
        JsonWriter line;
        line.BeginObject().Key("speed").BeginObject();
        line.Key("gameSeconds").Double(gameSeconds);
        line.Key("wallSeconds").Double(wallSeconds);
        line.Key("realTimeFactor").Double(factor);
        line.Key("workers").Int(workers);
        line.Key("perWorkerFactor").Double(perCore);
        line.EndObject().EndObject();
        out << line.Text() << '\n';
    } else {
        out << "speed: " << Fixed(factor, 0) << "x real time on " << workers
            << (workers == 1 ? " worker, " : " workers, ") << Fixed(perCore, 0) << "x on each ("
            << Fixed(gameSeconds, 1) << " s of play in " << Fixed(wallSeconds, 2) << " s)\n";
    }

    // Written only after a full sweep, so a run that stopped early does not replace an earlier
    // page with a partial one.
    if (options.grid && !options.report.empty() && status == 0) {
        SimulationReport::Data data;
        // The caption spells out the settings in use, defaults included, so the page itself tells
        // how to repeat the sweep. A fixed difficulty shows up as a range such as 4-4.
        data.caption = "simulate --grid --skills " + options.skills + " --difficulty-range " +
                       std::to_string(low) + "-" + std::to_string(high) + " --matches-per-cell " +
                       std::to_string(options.matchesPerCell) + " --matches " +
                       std::to_string(options.matches) + " --seed " + std::to_string(options.seed) +
                       (options.content.empty() ? std::string() : " --content " + options.content);
        data.skills = skills;
        data.lowDifficulty = low;
        data.highDifficulty = high;
        for (const auto& [key, totals] : cells) {
            // The values are matched to the report's fields by position, so the order here must
            // follow the order in which that struct declares them.
            data.cells.push_back({key.first, key.second, totals.matches, totals.playerWins, totals.rounds,
                                  totals.strikes, totals.roundSeconds, totals.serve, totals.front,
                                  totals.rebound, totals.returns, totals.metFront});
        }
        for (size_t s = 0; s < stairs.size(); ++s) {
            // Skills and staircases pair up by index because the staircase runs were added in the
            // order of `skills`.
            data.staircases.push_back({skills[s], stairs[s]});
        }
        std::ofstream file(options.report, std::ios::binary | std::ios::trunc);
        file << SimulationReport::Html(data);
        // Flushing here brings out errors that would go unnoticed when the stream is destroyed. A
        // file that could not be opened fails this test too.
        if (!file.flush()) {
            err << "fuse-rally: simulate: could not write " << options.report << '\n';
            return 1;
        }
    }
    return status;
}

} // namespace Project::Scripts
