// Whole matches in a row on the real scene, the autopilot against the opponent, through the game's
// own flow from one level to the next: every match is decided by the rules, nothing leaks, and the
// difficulty walks one step a match. The long soak runs the same loop for longer.

#include "platform/app/HeadlessLoop.h"
#include "platform/core/Engine.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/core/Scene.h"
#include "tools/GameSession.h"
#include "tools/Simulation.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace Project::Scripts;

namespace {

struct Census {
    size_t objects = 0;
    size_t pooled = 0;

    bool operator<=(const Census& other) const { return objects <= other.objects && pooled <= other.pooled; }
};

Census Count(Simulation& simulation) {
    Platform::Engine& engine = simulation.Session().GetEngine();
    Census census;
    census.objects = engine.GetScene().ObjectCount();
    for (const char* pool : {"Generic", "Particles", "Debris"}) {
        if (const Platform::ObjectPool* found = engine.Pools().Find(pool)) {
            census.pooled += found->InstanceCount();
        }
    }
    return census;
}

// Plays `matches` in a row from `startDifficulty`, checking each against the rules.
void PlayInARow(int matches, int startDifficulty, float skill, uint64_t seed) {
    Simulation::Opened opened = Simulation::Open({skill, seed, {}});
    ASSERT_TRUE(opened.simulation) << opened.error;
    Simulation& simulation = *opened.simulation;

    // Pools fill to what play needs within the first matches; after that nothing may grow.
    constexpr int WarmUpMatches = 5;
    Census warm;
    std::optional<Simulation::Match> previous;
    int playerWins = 0;
    for (int index = 1; index <= matches; ++index) {
        SCOPED_TRACE("match " + std::to_string(index));
        Simulation::Match match =
            simulation.PlayMatch(index == 1 ? std::optional<int32_t>(startDifficulty) : std::nullopt);
        ASSERT_FALSE(match.stuck) << match.stuckReason;
        EXPECT_NE(match.playerTotal, match.opponentTotal) << "decided";
        EXPECT_EQ(match.playerTotal + match.opponentTotal, match.strikes) << "the totals are the pots";
        EXPECT_GE(match.rounds, 3);
        EXPECT_EQ(match.knockouts, match.rounds);
        // The record is reused: nothing of the last match's rounds may stay in it.
        EXPECT_EQ(match.roundDetail.size(), static_cast<size_t>(match.rounds));
        EXPECT_LE(match.longestRoundSeconds, Simulation::StuckRoundSeconds);
        if (previous) {
            const int32_t step = previous->playerWon ? 1 : -1;
            EXPECT_EQ(match.difficulty, std::clamp(previous->difficulty + step, 0, 10));
        }
        playerWins += match.playerWon ? 1 : 0;
        previous = match;

        // Counted once the debris of the last landing has had time to go.
        simulation.Session().Loop().RunFor(3.0);
        const Census now = Count(simulation);
        if (index <= WarmUpMatches) {
            warm.objects = std::max(warm.objects, now.objects);
            warm.pooled = std::max(warm.pooled, now.pooled);
        } else {
            EXPECT_TRUE(now <= warm) << "objects " << now.objects << " (at most " << warm.objects
                                     << "), pooled " << now.pooled << " (at most " << warm.pooled << ")";
        }
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
    ::testing::Test::RecordProperty("playerWins", playerWins);
}

TEST(WholeMatches, TwentyInARowAtMixedDifficultiesFollowTheRules) {
    // A middling autopilot, so that both sides win matches and the difficulty moves both ways.
    PlayInARow(20, 5, 0.35f, 21);
}

// The soak, as long as FUSE_SOAK_MATCHES asks (CI plays 200 under the sanitizers); left out of
// everyday runs. It is dealt out to shards of their own seeds, so that the machine's cores share it.
constexpr int SoakShards = 8;

class Soak : public ::testing::TestWithParam<int> {};

TEST_P(Soak, MatchesInARowStayWithinTheRules) {
    const char* count = std::getenv("FUSE_SOAK_MATCHES");
    if (count == nullptr || std::atoi(count) <= 0) {
        GTEST_SKIP() << "set FUSE_SOAK_MATCHES to play the soak";
    }
    const int shard = GetParam();
    const int all = std::atoi(count);
    const int mine = all / SoakShards + (shard < all % SoakShards ? 1 : 0);
    if (mine == 0) {
        GTEST_SKIP() << "nothing dealt to this shard";
    }
    // Skills and start difficulties vary by shard, so both sides win and every difficulty is met.
    PlayInARow(mine, shard % 11, 0.3f + 0.1f * static_cast<float>(shard % 6),
               1234u + static_cast<uint64_t>(shard));
}

INSTANTIATE_TEST_SUITE_P(Shards, Soak, ::testing::Range(0, SoakShards));

} // namespace
