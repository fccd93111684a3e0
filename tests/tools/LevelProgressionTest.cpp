// Level after level through the game's own screens: the autopilot wins the first six levels taking
// the plain reward each time, then loses one on purpose and retries it. Coins, levels, difficulty, the levels
// bar's title and the size of the crowd follow the records all the way.

#include "characters/Autopilot.h"
#include "flow/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/TextLabel.h"
#include "presentation/VisitorController.h"
#include "tools/GameSession.h"
#include "tools/Simulation.h"

#include <gtest/gtest.h>
#include <string>

using namespace Project::Scripts;

namespace {

// The attendance ranges by the level's place in its group, widened by three standard deviations
// of the seat-by-seat draw over the stands' 124 seats.
void ExpectCrowdFor(const Level& record, size_t seated) {
    struct Range {
        int low;
        int high;
    };
    const Range ranges[] = {{40, 50}, {50, 55}, {55, 65}, {65, 80}, {80, 100}};
    ASSERT_GE(record.index, 1);
    ASSERT_LE(record.index, 5);
    const Range range = ranges[record.index - 1];
    constexpr double Seats = 124.0;
    constexpr double Slack = 17.0;
    EXPECT_GE(static_cast<double>(seated), Seats * range.low / 100.0 - Slack) << "index " << record.index;
    EXPECT_LE(static_cast<double>(seated), Seats * range.high / 100.0 + Slack) << "index " << record.index;
}

struct Seen {
    double currency;
    std::string barTitle;
    size_t seated;
};

Seen Look(Simulation& simulation) {
    GameSession& session = simulation.Session();
    GameController* controller = session.Controller();
    const auto* crowd = session.Parts().arena.crowd->GetComponent<VisitorController>();
    return {controller->GetState().currency, session.Parts().hud.levelsBarLevelText->text,
            crowd->PlayerSupporters().size() + crowd->OpponentSupporters().size()};
}

std::string TitleOf(int level, const Level& record) {
    return "MATCH " + std::to_string(level) + (record.index == 5 ? " - FINAL" : "");
}

TEST(LevelProgression, SixWonLevelsThenALostOneRetried) {
    Simulation::Opened opened = Simulation::Open({1.0f, 9, {}});
    ASSERT_TRUE(opened.simulation) << opened.error;
    Simulation& simulation = *opened.simulation;
    const auto& levels = simulation.Session().Records().levels;

    // The autopilot is near perfect, not perfect: a match it loses is retried, as a player would.
    double coins = 0.0;
    int level = 1;
    for (int played = 1; level <= 6; ++played) {
        ASSERT_LE(played, 20) << "six levels take far fewer matches";
        SCOPED_TRACE("match " + std::to_string(played) + ", level " + std::to_string(level));
        const Level& record = levels[static_cast<size_t>(level - 1)];
        Simulation::Match match = simulation.PlayMatch(0);
        ASSERT_FALSE(match.stuck) << match.stuckReason;
        EXPECT_EQ(match.level, level);
        EXPECT_EQ(match.difficulty, 0);
        const Seen seen = Look(simulation);
        // The reward of the last won level was paid, coin by coin, before this one was set up.
        EXPECT_DOUBLE_EQ(seen.currency, coins);
        EXPECT_EQ(seen.barTitle, TitleOf(level, record));
        ExpectCrowdFor(record, seen.seated);
        if (match.playerWon) {
            coins += record.reward;
            ++level;
        }
    }

    // A hopeless autopilot against the strongest opponent loses the seventh level...
    simulation.Session().GetEngine().System<Autopilot>().SetSkill(0.0f);
    Simulation::Match lost = simulation.PlayMatch(10);
    ASSERT_FALSE(lost.stuck) << lost.stuckReason;
    ASSERT_FALSE(lost.playerWon) << lost.playerTotal << "-" << lost.opponentTotal;
    EXPECT_EQ(lost.level, 7);
    EXPECT_DOUBLE_EQ(Look(simulation).currency, coins);

    // ...and "Retry" replays the same record one difficulty lower, having paid nothing for the loss.
    simulation.Session().GetEngine().System<Autopilot>().SetSkill(1.0f);
    Simulation::Match retried = simulation.PlayMatch(std::nullopt);
    ASSERT_FALSE(retried.stuck) << retried.stuckReason;
    EXPECT_EQ(retried.level, 7);
    EXPECT_EQ(retried.difficulty, 9);
    const Seen seen = Look(simulation);
    EXPECT_DOUBLE_EQ(seen.currency, coins);
    EXPECT_EQ(seen.barTitle, TitleOf(7, levels[6]));
    ExpectCrowdFor(levels[6], seen.seated);
}

} // namespace
