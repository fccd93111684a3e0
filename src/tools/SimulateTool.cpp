#include "tools/SimulateTool.h"

#include "flow/GameController.h"
#include "tools/CommandLine.h"
#include "tools/JsonWriter.h"
#include "tools/Simulation.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <map>
#include <ostream>

namespace Project::Scripts {

namespace {

struct Totals {
    int32_t matches = 0;
    int32_t playerWins = 0;
    int32_t rounds = 0;
    int32_t strikes = 0;
    double roundSeconds = 0.0;
    double longestRoundSeconds = 0.0;

    void Add(const Simulation::Match& match) {
        ++matches;
        playerWins += match.playerWon ? 1 : 0;
        rounds += match.rounds;
        strikes += match.strikes;
        roundSeconds += match.totalRoundSeconds;
        longestRoundSeconds = std::max(longestRoundSeconds, match.longestRoundSeconds);
    }
    double PerRound(double value) const { return rounds > 0 ? value / rounds : 0.0; }
};

bool ParseRange(const std::string& text, int32_t& low, int32_t& high) {
    const size_t dash = text.find('-', 1);
    if (dash == std::string::npos) {
        return false;
    }
    auto whole = [](std::string_view part, int32_t& value) {
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        return !part.empty() && error == std::errc() && end == part.data() + part.size();
    };
    return whole(std::string_view(text).substr(0, dash), low) &&
           whole(std::string_view(text).substr(dash + 1), high) && low >= GameController::MinDifficulty &&
           high <= GameController::MaxDifficulty && low <= high;
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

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
        line.EndObject();
        out << line.Text() << '\n';
        return;
    }
    out << "match " << index << ": level " << match.level << ", difficulty " << match.difficulty << ", "
        << winner << " won " << match.playerTotal << "-" << match.opponentTotal << ", " << match.rounds
        << " rounds, " << match.strikes << " strikes, " << match.knockouts << " knock-outs, "
        << Fixed(match.gameSeconds, 1) << " s\n";
}

void PrintSummary(std::ostream& out, bool json, int32_t difficulty, const Totals& totals) {
    const double winRate = totals.matches > 0 ? static_cast<double>(totals.playerWins) / totals.matches : 0.0;
    if (json) {
        JsonWriter line;
        line.BeginObject().Key("summary").BeginObject();
        line.Key("difficulty").Int(difficulty);
        line.Key("matches").Int(totals.matches);
        line.Key("autopilotWinRate").Double(winRate);
        line.Key("meanRoundSeconds").Double(totals.PerRound(totals.roundSeconds));
        line.Key("longestRoundSeconds").Double(totals.longestRoundSeconds);
        line.Key("strikesPerRound").Double(totals.PerRound(totals.strikes));
        line.EndObject().EndObject();
        out << line.Text() << '\n';
        return;
    }
    out << "difficulty " << difficulty << ": " << totals.matches << " matches, autopilot won "
        << Fixed(winRate * 100.0, 0) << "%, rounds " << Fixed(totals.PerRound(totals.roundSeconds), 1)
        << " s on average and " << Fixed(totals.longestRoundSeconds, 1) << " s at the longest, "
        << Fixed(totals.PerRound(totals.strikes), 1) << " strikes a round\n";
}

void PrintProgress(std::ostream& err, int done, int all) {
    constexpr int Width = 30;
    const int filled = all > 0 ? done * Width / all : Width;
    err << "\r[" << std::string(static_cast<size_t>(filled), '#')
        << std::string(static_cast<size_t>(Width - filled), '.') << "] " << done << "/" << all
        << (done == all ? "\n" : "") << std::flush;
}

} // namespace

CLI::App* SimulateTool::Add(CLI::App& app, Options& options) {
    CLI::App* simulate = app.add_subcommand(
        "simulate", "play whole matches headless, the autopilot against the opponent; a balancing report");
    simulate->add_option("--matches", options.matches, "how many matches (default 10)")
        ->check(CLI::Range(1, 1000000));
    auto* fixed =
        simulate->add_option("--difficulty", options.difficulty, "play every match at this difficulty")
            ->check(CLI::Range(GameController::MinDifficulty, GameController::MaxDifficulty));
    simulate
        ->add_option("--difficulty-range", options.difficultyRange,
                     "A-B: cycle the matches through these difficulties")
        ->excludes(fixed);
    simulate->add_option("--skill", options.skill, "the autopilot's skill, 0 (hopeless) to 1 (default 0.8)")
        ->check(CommandLine::CheckSkill, "SKILL");
    simulate->add_option("--seed", options.seed, "seed of the run (default 1)")
        ->check(CommandLine::CheckSeed, "SEED");
    simulate->add_flag("--json", options.json, "JSON lines instead of text");
    simulate
        ->add_option("--content", options.content,
                     "a folder with levels.toml and outfits.toml to play instead")
        ->check(CLI::ExistingDirectory);
    return simulate;
}

int SimulateTool::Run(const Options& options, std::ostream& out, std::ostream& err) {
    int32_t low = 0;
    int32_t high = 0;
    const bool ranged = !options.difficultyRange.empty();
    if (ranged && !ParseRange(options.difficultyRange, low, high)) {
        err << "fuse-rally: --difficulty-range: '" << options.difficultyRange << "' is not A-B with "
            << GameController::MinDifficulty << " <= A <= B <= " << GameController::MaxDifficulty << '\n';
        return 2;
    }
    Simulation::Opened opened = Simulation::Open({options.skill, options.seed, options.content});
    if (!opened.simulation) {
        err << opened.error << '\n';
        return 2;
    }
    Simulation& simulation = *opened.simulation;

    std::map<int32_t, Totals> byDifficulty;
    const auto wallStart = std::chrono::steady_clock::now();
    const double gameStart = simulation.GameSeconds();
    int status = 0;
    for (int index = 1; index <= options.matches; ++index) {
        std::optional<int32_t> difficulty = options.difficulty;
        if (ranged) {
            difficulty = low + (index - 1) % (high - low + 1);
        }
        const Simulation::Match match = simulation.PlayMatch(difficulty);
        if (match.stuck) {
            if (options.progress) {
                err << '\n';
            }
            err << "fuse-rally: simulate: match " << index << " got stuck: " << match.stuckReason << '\n';
            status = 1;
            break;
        }
        PrintMatch(out, options.json, index, match);
        byDifficulty[match.difficulty].Add(match);
        if (options.progress) {
            PrintProgress(err, index, options.matches);
        }
    }
    for (const auto& [difficulty, totals] : byDifficulty) {
        PrintSummary(out, options.json, difficulty, totals);
    }

    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double gameSeconds = simulation.GameSeconds() - gameStart;
    const double factor = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    if (options.json) {
        JsonWriter line;
        line.BeginObject().Key("speed").BeginObject();
        line.Key("gameSeconds").Double(gameSeconds);
        line.Key("wallSeconds").Double(wallSeconds);
        line.Key("realTimeFactor").Double(factor);
        line.EndObject().EndObject();
        out << line.Text() << '\n';
    } else {
        out << "speed: " << Fixed(factor, 0) << "x real time (" << Fixed(gameSeconds, 1) << " s of play in "
            << Fixed(wallSeconds, 2) << " s)\n";
    }
    return status;
}

} // namespace Project::Scripts
