// A simulation skips what only a picture shows (animators nobody sees, attachments, particle
// motion, trails, debug lines). None of it may reach the game: a match played with all of it
// switched back on is the same match, to the last bit of its clock.

#include "platform/animation/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/effects/EffectsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "tools/GameSession.h"
#include "tools/Simulation.h"

#include <gtest/gtest.h>

using namespace Project::Scripts;

namespace {

Simulation::Match Play(uint64_t seed, int32_t difficulty, bool pictureWork) {
    Simulation::Opened opened = Simulation::Open({0.6f, seed, {}, 2});
    if (!opened.simulation) {
        ADD_FAILURE() << opened.error;
        return {};
    }
    if (pictureWork) {
        Platform::Engine& engine = opened.simulation->Session().GetEngine();
        engine.System<Platform::AnimationSystem>().SetViewed(true);
        engine.System<Platform::EffectsSystem>().SetViewed(true);
        engine.System<Platform::PhysicsWorld>().SetDebugLinesKept(true);
    }
    Simulation::Match match = opened.simulation->PlayMatch(difficulty);
    match.gameSeconds = opened.simulation->GameSeconds(); // the level-over screen included
    return match;
}

TEST(PictureOnlyWork, AMatchPlaysTheSameWithoutIt) {
    for (auto [seed, difficulty] : {std::pair<uint64_t, int32_t>{3, 2}, {8, 9}}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Simulation::Match skipped = Play(seed, difficulty, false);
        const Simulation::Match drawn = Play(seed, difficulty, true);
        ASSERT_FALSE(drawn.stuck) << drawn.stuckReason;
        EXPECT_EQ(skipped.gameSeconds, drawn.gameSeconds);
        EXPECT_EQ(skipped.playerTotal, drawn.playerTotal);
        EXPECT_EQ(skipped.opponentTotal, drawn.opponentTotal);
        EXPECT_EQ(skipped.strikes, drawn.strikes);
        EXPECT_EQ(skipped.knockouts, drawn.knockouts);
        ASSERT_EQ(skipped.roundDetail.size(), drawn.roundDetail.size());
        for (size_t i = 0; i < drawn.roundDetail.size(); ++i) {
            SCOPED_TRACE("round " + std::to_string(i + 1));
            const Simulation::Round& a = skipped.roundDetail[i];
            const Simulation::Round& b = drawn.roundDetail[i];
            EXPECT_EQ(a.seconds, b.seconds);
            EXPECT_EQ(a.strikes, b.strikes);
            EXPECT_EQ(a.playerStruck, b.playerStruck);
            EXPECT_EQ(a.fromBehind, b.fromBehind);
            EXPECT_EQ(a.passedPlayer, b.passedPlayer);
        }
    }
}

} // namespace
