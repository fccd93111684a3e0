// The player's part of a rally: the walk from the joystick, the swing and its strike, the dodge word,
// and the serve in the real scene, whose clips fire the events the player answers.

#include "ball/Ball.h"
#include "flow/Referee.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/services/JoystickRegistry.h"
#include "scene/GameSceneFixture.h"
#include "support/SceneFixture.h"

#include <string>

using namespace Project::Scripts;
using Platform::Vec2;
using Platform::Vec3;

namespace {

// Each test drives the player through its public calls and the joystick, then reads what those
// leave behind: the state, the animator bool, the dust, the haptic counters and the marker scales.
// The fixture advances the clock, so the waits below are in game seconds.
class PlayerRally : public Support::SceneFixture {
protected:
    // A level set up, then released from its wait as the opponent's serve does.
    void StartRally() {
        // Leaves the player in the Serve state, which NoSwingWhileServing relies on by calling
        // StartGame without the rest of this helper.
        StartGame();
        Seconds(0.5);
        // Pins the speed so that AFullPushCoversSpeedOverFifteenPerPhysicsStep can work with a
        // known 1.5 / 15 = 0.1 units per step.
        player().speed = 1.5f;
        // Ends the Serve state. Without it the player would refuse HitBall, and the tests that
        // expect Idle, Moving or Hit would fail.
        player().OpponentServeFinished();
        joystick.Enable(); // as the game controller does when play starts
        // Drops the pulses counted during set-up, because the dodge tests compare MediumPulses
        // with absolute counts of 0, 1 and 2.
        haptics.Clear();
    }
    Player& player() { return *game.player; }
    Platform::Object& Root() { return *player().GetObject().GetParent(); }
    bool MovingBool() { return player().core.myAnimator->GetBool(CharacterCore::MovingHash); }
    int MediumPulses() const { return static_cast<int>(haptics.Counters().medium); }
    Platform::Vec4 GoodMarkerColour() {
        // Reads the colour through the library rather than from a renderer, so the swing test
        // depends on the flash changing the very material that Load hands back.
        return engine.System<Platform::MaterialLibrary>().Load("playerIndicatorGoodMat")->color;
    }
};

TEST_F(PlayerRally, WalkingFollowsTheJoystickInTheRootsAxes) {
    struct Case {
        const char* name;
        Vec2 axes;
        bool walks;     // dust, the Moving bool and the Moving state
        Vec3 direction; // of the root's world displacement
    };
    // The stick's x is mirrored into the world and its y runs toward -z. The last case separates
    // two thresholds: a vector of length 1e-6 still displaces the root, but it is too short for
    // the dust, the bool or the Moving state.
    const Case cases[] = {
        {"right goes toward -x", {1.0f, 0.0f}, true, {-1.0f, 0.0f, 0.0f}},
        {"left goes toward +x", {-1.0f, 0.0f}, true, {1.0f, 0.0f, 0.0f}},
        {"up goes toward the opponent's half", {0.0f, 1.0f}, true, {0.0f, 0.0f, -1.0f}},
        {"a vector too short to start a walk still moves", {1e-6f, 0.0f}, false, {-1.0f, 0.0f, 0.0f}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Every case sets the level up again, so one case's walk and state do not carry over into
        // the next.
        StartRally();
        const Vec3 before = Root().GetPosition();
        joystick.SetDirect(test.axes);
        Seconds(0.5);
        const Vec3 moved = Root().GetPosition() - before;
        // Stops the test here if nothing moved, because normalizing a zero vector below would
        // divide by a length of zero.
        ASSERT_GT(glm::length(moved), 0.0f);
        EXPECT_NEAR(glm::distance(glm::normalize(moved), test.direction), 0.0f, 1e-3f);
        EXPECT_EQ(player().GetState(), test.walks ? PlayerState::Moving : PlayerState::Idle);
        EXPECT_EQ(MovingBool(), test.walks);
        EXPECT_EQ(player().core.moveParticle->IsEmitting(), test.walks);
        // Releases the stick so that the next case's StartRally runs without leftover input.
        joystick.SetDirect({0.0f, 0.0f});
    }
}

TEST_F(PlayerRally, AFullPushCoversSpeedOverFifteenPerPhysicsStep) {
    StartRally();
    joystick.SetDirect({0.0f, 1.0f});
    // One frame passes with the stick already pushed before the baseline is taken, so the measured
    // span holds walking steps only.
    Frames(1);
    const Vec3 before = Root().GetPosition();
    const double start = engine.time.fixedTime;
    Seconds(0.5); // short of the walking area's far end

    // Counts the physics steps that really ran instead of assuming half a second's worth, since
    // frames and fixed steps need not line up. With a fixed step of 0.02 s, 25 steps would give 25
    // * 1.5 / 15 = 2.5 units toward -z.
    const double steps = (engine.time.fixedTime - start) / engine.time.fixedDeltaTime;
    EXPECT_NEAR(before.z - Root().GetPosition().z, steps * 1.5 / 15.0, 1e-3);
}

TEST_F(PlayerRally, ReleasingTheJoystickEndsTheWalk) {
    StartRally();
    joystick.SetDirect({0.0f, -1.0f});
    Seconds(0.3);
    // Without a walk in progress here, the Idle checks after the release would prove nothing.
    ASSERT_EQ(player().GetState(), PlayerState::Moving);
    joystick.SetDirect({0.0f, 0.0f});
    Seconds(0.1);
    EXPECT_EQ(player().GetState(), PlayerState::Idle);
    EXPECT_FALSE(MovingBool());
    EXPECT_FALSE(player().core.moveParticle->IsEmitting());
    const Vec3 stopped = Root().GetPosition();
    Seconds(0.2);
    // The comparison is exact: once the stick is released, not even a small glide is allowed.
    EXPECT_EQ(Root().GetPosition(), stopped);
}

TEST_F(PlayerRally, ARunOfRacketReportsMakesOneSwing) {
    StartRally();
    // The stick stays pushed through the whole swing, so the unchanged position further down shows
    // that the Hit state holds back the walk.
    joystick.SetDirect({1.0f, 0.0f});
    Seconds(0.2);
    player().HitBall();
    EXPECT_EQ(player().GetState(), PlayerState::Hit);
    EXPECT_FALSE(player().core.moveParticle->IsEmitting());
    Seconds(0.1);
    const Platform::Vec4 midFlash = GoodMarkerColour();
    // Makes sure the sample is taken while the flash has the material away from this colour.
    // Otherwise an equal colour after the second report would not tell a flash that runs on from
    // one that was restarted.
    ASSERT_NE(midFlash, (Platform::Color32{255, 255, 255, 75}.ToVec4()));
    // The indicator keeps reporting while the bomb is in reach; a second swing would restart the flash.
    player().HitBall();
    // No time passes between the sample and this read, so the two colours can be compared exactly.
    EXPECT_EQ(GoodMarkerColour(), midFlash);
    const Vec3 swingAt = Root().GetPosition();
    Seconds(0.3);
    EXPECT_EQ(Root().GetPosition(), swingAt) << "no walk while swinging";

    // The stick is released before the swing ends, since a held stick would lead to Moving instead
    // of the Idle expected below.
    joystick.SetDirect({0.0f, 0.0f});
    // Called by hand in place of a clip event; it starts the 0.25 s hold. The checks fall on
    // either side of it, at 0.2 s (still Hit) and 0.3 s (Idle).
    player().HitAnimFinished();
    Seconds(0.2);
    EXPECT_EQ(player().GetState(), PlayerState::Hit) << "held for 0.25 s after the clip";
    Seconds(0.1);
    EXPECT_EQ(player().GetState(), PlayerState::Idle);
}

TEST_F(PlayerRally, NoSwingWhileServing) {
    StartGame();
    Seconds(0.5);
    ASSERT_EQ(player().GetState(), PlayerState::Serve);
    player().HitBall();
    EXPECT_EQ(player().GetState(), PlayerState::Serve);
}

// Only the calls at 0 s and 0.3 s count. The last one comes 0.3 s after the first word but just
// 0.2 s after the refused call at 0.1 s, so it also shows that a refused call does not restart the
// wait.
TEST_F(PlayerRally, ADodgeWordAtMostOncePerQuarterSecond) {
    StartRally();
    player().Dodged();
    player().Dodged();
    Seconds(0.1);
    player().Dodged();
    EXPECT_EQ(MediumPulses(), 1);
    Seconds(0.2);
    player().Dodged();
    EXPECT_EQ(MediumPulses(), 2);
    EXPECT_EQ(player().GetState(), PlayerState::Idle) << "a dodge changes no state";
}

TEST_F(PlayerRally, NoDodgeWordWhileSwinging) {
    StartRally();
    player().HitBall();
    player().Dodged();
    // Zero also means that the swing itself gives no medium pulse.
    EXPECT_EQ(MediumPulses(), 0);
}

TEST_F(PlayerRally, TheFirstWalkOfATutorialLevelShrinksBothAreaMarkersOnce) {
    StartRally();
    player().ScaleUpIndicators(true);
    // Gives the markers time to grow before the walk that dismisses them; half a second of walking
    // is then enough to shrink and deactivate both.
    Seconds(1.0);
    joystick.SetDirect({1.0f, 0.0f});
    Seconds(0.5);
    EXPECT_FALSE(player().explodeAreaTut->IsActiveSelf());
    EXPECT_FALSE(player().hitAreaTut->IsActiveSelf());
    EXPECT_TRUE(player().hitTheBombTut->IsActiveSelf()) << "dismissed by the first strike";
}

TEST_F(PlayerRally, CourtMarkersComeUpAtTheServeAndGoDownAgain) {
    StartRally();
    player().ScaleUpIndicators(false);
    Seconds(0.3);
    struct Case {
        Platform::MeshRenderer* marker;
        float up;
    };
    // The marker in front grows to about twice the scale of the three around the player, so each
    // carries its own expected size.
    const Case markers[] = {{player().core.indicatorGoodFront, 0.23f},
                            {player().core.indicatorBadBack, 0.11f},
                            {player().core.indicatorBadLeft, 0.11f},
                            {player().core.indicatorBadRight, 0.11f}};
    for (const Case& test : markers) {
        EXPECT_NEAR(test.marker->GetObject().GetLocalScale().x, test.up, 1e-5f)
            << test.marker->GetObject().name;
    }
    player().ScaleDownIndicators(false);
    Seconds(0.3);
    for (const Case& test : markers) {
        // Growth is checked within a tolerance, but here the scale must be exactly zero on all
        // axes.
        EXPECT_EQ(test.marker->GetObject().GetLocalScale(), Vec3(0.0f)) << test.marker->GetObject().name;
    }
}

TEST_F(PlayerRally, WalksBackToTheStartPositionBeforeTheNextRound) {
    StartRally();
    const Vec3 from{2.0f, 0.0f, 6.0f};
    const Vec3 start{0.0f, 0.0f, 8.4f};
    Root().SetPosition(from);
    player().MoveToStartPos(false);
    // The bool is set at once, although the walk itself is timed below with a 0.2 s lead.
    EXPECT_TRUE(MovingBool());
    // The distance is sqrt(2.0² + 2.4²), about 3.12 units, so at 6.5 units per second the walk
    // ends near 0.2 + 0.48 = 0.68 s. The checks run 0.1 s before and 0.1 s after that moment.
    const double arrival = 0.2 + glm::distance(from, start) / 6.5;
    Seconds(arrival - 0.1);
    EXPECT_GT(glm::distance(Root().GetPosition(), start), 0.01f);
    EXPECT_TRUE(MovingBool());
    Seconds(0.2);
    EXPECT_NEAR(glm::distance(Root().GetPosition(), start), 0.0f, 1e-4f);
    EXPECT_FALSE(MovingBool()) << "NextRound ends the walk";
}

// The real scene: its serve clip fires SpawnBall, RacketHit and ServeAnimationFinished.
class PlayerServe : public ContentTest::GameSceneFixture {
protected:
    // Builds the scene in the constructor, so parts is filled before a test body calls the
    // accessors below.
    PlayerServe() { BuildScene(); }
    Player& player() { return *parts.player.character->GetComponent<Player>(); }
    Referee& referee() { return *parts.arena.referee->GetComponent<Referee>(); }
};

TEST_F(PlayerServe, SpawnsTossesAndStrikesTheBallTowardTheOpponent) {
    Frames(2);
    // The score is read as a baseline, and the strike is then checked as a difference of exactly
    // one.
    const int32_t pot = referee().GetState().currentRoundScore;
    player().ServeAnimation();
    // The checks follow the clip's timeline: by 0.3 s the ball exists but has not been struck, by
    // 0.6 s the strike has been scored, and by 1.1 s the player has left Serve.
    Seconds(0.3);
    Ball* ball = player().GetBall();
    ASSERT_NE(ball, nullptr) << "spawned by the serve clip";
    EXPECT_EQ(referee().GetState().currentRoundScore, pot) << "not struck yet";
    Seconds(0.3);
    EXPECT_EQ(referee().GetState().currentRoundScore, pot + 1);
    EXPECT_LT(ball->GetObject().GetComponent<Platform::RigidBody>()->GetVelocity().z, 0.0f);
    Seconds(0.5);
    EXPECT_NE(player().GetState(), PlayerState::Serve) << "the clip's end hands back the walk";
}

TEST_F(PlayerServe, AStrikeDrivesTheBallTowardTheOpponentWhereverItIs) {
    Frames(2);
    player().ServeAnimation();
    // Long enough for the clip's own strike and its end to have passed, so the RacketHit below is
    // a separate strike.
    Seconds(1.2);
    Ball* ball = player().GetBall();
    ASSERT_NE(ball, nullptr);
    auto* body = ball->GetObject().GetComponent<Platform::RigidBody>();
    // Sends the ball back toward the player's side, so a negative z afterwards can only come from
    // the new strike.
    body->SetVelocity({0.0f, 0.0f, 4.0f});
    player().RacketHit();
    Frames(1);
    EXPECT_LT(body->GetVelocity().z, 0.0f);
}

} // namespace
