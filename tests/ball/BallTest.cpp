// The bomb's flight rules, boosts, contact pops and its end, on a small world without the game's
// scene: the ball and its effects come from pools built here.

#include "ball/Ball.h"

#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/TrailRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TouchConstraint.h"
#include "support/EngineFixture.h"
#include "support/VectorExpect.h"

#include <array>

namespace {

using Platform::Object;
using Platform::Vec3;
using Project::Scripts::Ball;

// Tests drive one pooled bomb directly, through its own methods and contacts made by hand, and let
// time run only where a rule depends on it. The values expected follow from a start clamp of 7, a
// boost of 1.65 and a gain of 0.1.
class BallTest : public Support::EngineFixture {
protected:
    BallTest() {
        engine.System<Platform::PhysicsWorld>();
        auto& generic = engine.Pools().CreatePool("Generic");
        generic.AddItem("Ball", [](Platform::Scene& scene, Object& parent) -> Object& {
            Object& ball = scene.CreateObject("Ball", &parent);
            ball.AddComponent<Platform::SphereCollider>(0.5f).SetMaterial(BouncyMat());
            Platform::RigidBodyDef def;
            // With no gravity, a change of velocity in these tests comes from the bomb's own
            // rules.
            def.useGravity = false; // the rules under test, not the fall
            ball.AddComponent<Platform::RigidBody>(def);
            ball.AddComponent<Platform::TouchConstraint>();
            scene.CreateObject("Trail", &ball).AddComponent<Platform::TrailRenderer>();
            ball.AddComponent<Ball>();
            return ball;
        });
        auto& particles = engine.Pools().CreatePool("Particles");
        // The bomb spawns its dirt puffs and explosion from this pool, so tests can count effects
        // through its spawned objects.
        for (const char* item : {"Dirt", "HitParticle", "Explosion"}) {
            particles.AddItem(item, [item](Platform::Scene& scene, Object& parent) -> Object& {
                Object& effect = scene.CreateObject(item, &parent);
                effect.AddComponent<Platform::ParticleSystem>();
                return effect;
            });
        }
        court = &Make("Court").AddComponent<Platform::BoxCollider>(Vec3(10.0f, 6.0f, 20.0f));
        court->SetTrigger(true); // a volume to stay in, not a wall to bounce off
        wall = &Make("Top Wall");
        // This tag is what makes a contact count as an end wall, which adds a sideways kick; the
        // object needs no collider because contacts are handed over by hand.
        wall->tag = "topWall";
    }

    static Platform::PhysicMaterial BouncyMat() { return {.bounciness = 0.8f, .friction = 0.1f}; }

    // Brings a bomb to the point before its first hit: Spawned resets the state, then InitForce
    // hands over the court and starts the player's toss. The velocity rule is still off here. The
    // default height of 0.5 lies below the one metre under which contacts kick.
    Ball& SpawnBall(bool tutBall = false, Vec3 at = {0.0f, 0.5f, 4.0f}) {
        Object* object = engine.Pools().Get("Generic").Spawn("Ball", at, Platform::QuatIdentity());
        Ball& ball = *object->GetComponent<Ball>();
        ball.Spawned(tutBall);
        ball.InitForce(court, true);
        return ball;
    }
    static Platform::RigidBody& Body(Ball& ball) {
        return *ball.GetObject().GetComponent<Platform::RigidBody>();
    }
    static float TrailTime(Ball& ball) {
        return ball.GetObject().GetComponentInChildren<Platform::TrailRenderer>(true)->time;
    }
    // Calls the contact handler directly, without a physical collision. When no object is given, a
    // new untagged floor is made, so the contact gets the plain upward kick.
    void Touch(Ball& ball, Object* other = nullptr, bool trigger = false) {
        Platform::Contact contact;
        contact.other = other != nullptr ? other : &Make("Floor");
        contact.trigger = trigger;
        ball.OnContact(contact);
    }
    size_t Spawned(const char* pool) { return engine.Pools().Get(pool).SpawnedCount(); }

    Platform::BoxCollider* court = nullptr;
    Object* wall = nullptr;
};

// A boost lasts 0.25 s at the raised clamp plus 0.2 s of return; this is well past it.
constexpr double PastBoost = 0.6;

TEST_F(BallTest, SpawnSetsTheStartValues) {
    Ball& ball = SpawnBall();
    Ball::State state = ball.GetState();
    EXPECT_FLOAT_EQ(state.zForceClamp, 7.0f);
    EXPECT_FLOAT_EQ(state.xForceClamp, 7.0f);
    // The temporary clamp remembers the value a boost starts from and returns to, so it equals the
    // z clamp at rest.
    EXPECT_FLOAT_EQ(state.tempForceClamp, 7.0f);
    EXPECT_FLOAT_EQ(state.sfxPitch, 0.6f);
    EXPECT_FALSE(state.firstServeForceAdded);
    EXPECT_EQ(state.courtCollider, court);
    Support::ExpectNear(ball.GetObject().GetLocalScale(), Vec3(0.6f));
}

TEST_F(BallTest, ServeTossRisesTowardTheServersRacketSide) {
    struct Case {
        bool fromPlayer;
        float dx;
    };
    for (Case c : {Case{true, -0.7f}, Case{false, 0.7f}}) {
        SCOPED_TRACE(c.fromPlayer);
        Ball& ball = SpawnBall();
        const Vec3 start = ball.GetObject().GetLocalPosition();
        // SpawnBall has already started a toss from the player's side. No time has passed, so this
        // second call must replace it from the same start. From (0, 0.5, 4) the player's toss ends
        // at (-0.7, 1.5, 4) and the opponent's at (0.7, 1.5, 4).
        ball.InitForce(court, c.fromPlayer);
        Seconds(0.3);
        Support::ExpectNear(ball.GetObject().GetLocalPosition(), start + Vec3(c.dx, 1.0f, 0.0f), 1e-3f);
        // Returns the bomb, so the next case starts with a newly reset one instead of adding a
        // second to the world.
        engine.Pools().Get("Generic").DespawnAll();
    }
}

TEST_F(BallTest, StrikesPushTowardTheOtherSide) {
    struct Case {
        bool hitByPlayer;
        float incomingZ;
        float expectedSign;
    };
    // The bomb arrives moving towards the striker and must turn round: the player sends it towards
    // negative z, the opponent towards positive z.
    for (Case c : {Case{true, 8.0f, -1.0f}, Case{false, -8.0f, 1.0f}}) {
        SCOPED_TRACE(c.hitByPlayer);
        Ball& ball = SpawnBall();
        Body(ball).SetVelocity({0.0f, 0.0f, c.incomingZ});
        ball.RacketHit(c.hitByPlayer);
        Seconds(0.1);
        // Compared with the clamp at this moment, not a fixed number, because the hit itself has
        // just raised it.
        EXPECT_FLOAT_EQ(ball.ZVelocity(), c.expectedSign * ball.GetState().zForceClamp);
        EXPECT_LE(std::abs(Body(ball).GetVelocity().x), ball.GetState().xForceClamp + 1e-4f);
        engine.Pools().Get("Generic").DespawnAll();
    }
}

TEST_F(BallTest, BoostRaisesBothClampsThenReturnsAndAddsATenth) {
    Ball& ball = SpawnBall();
    ball.RacketHit(true);
    // The hit adds 1.65 to the starting 7, on both clamps.
    EXPECT_FLOAT_EQ(ball.GetState().zForceClamp, 8.65f);
    EXPECT_FLOAT_EQ(ball.GetState().xForceClamp, 8.65f);
    EXPECT_TRUE(ball.GetState().forceClampIncreased);
    EXPECT_FLOAT_EQ(TrailTime(ball), 0.45f);
    Seconds(PastBoost);
    Ball::State state = ball.GetState();
    EXPECT_FALSE(state.forceClampIncreased);
    // The z clamp returns to the remembered 7 and gains the tenth for a completed boost: 7.1.
    EXPECT_FLOAT_EQ(state.zForceClamp, 7.1f);
    EXPECT_FLOAT_EQ(state.xForceClamp, 8.65f); // the x clamp keeps its boost
    EXPECT_FLOAT_EQ(TrailTime(ball), 0.0f);
}

// A second hit starts again from the remembered 7, not from the clamp still on its way down, so
// the result is 7 + 1.65 = 8.65 and never 8.65 + 1.65 = 10.3. The interrupted boost earns no
// tenth, which is why the end is 7.1 and not 7.2.
TEST_F(BallTest, BoostsNeverStack) {
    Ball& ball = SpawnBall();
    ball.RacketHit(true);
    Seconds(0.3); // inside the first boost's return
    ball.RacketHit(false);
    EXPECT_FLOAT_EQ(ball.GetState().zForceClamp, 8.65f);
    EXPECT_FLOAT_EQ(ball.GetState().tempForceClamp, 7.0f);
    Seconds(PastBoost);
    // Only the boost that ran its full length adds its tenth.
    EXPECT_FLOAT_EQ(ball.GetState().zForceClamp, 7.1f);
}

TEST_F(BallTest, SpeedIsCappedAtFifteen) {
    Ball& ball = SpawnBall();
    ball.IncreaseForceClamp(7.95f);
    // 7 + 7.95 stays below the limit of 15, so only the z clamp moves.
    EXPECT_FLOAT_EQ(ball.GetState().zForceClamp, 14.95f);
    EXPECT_FLOAT_EQ(ball.GetState().xForceClamp, 7.0f);
    // 14.95 + 0.1 would be 15.05. Reaching the limit holds z at 15 and lifts the x clamp to 15 as
    // well.
    ball.IncreaseForceClamp(0.1f);
    EXPECT_FLOAT_EQ(ball.GetState().zForceClamp, Ball::MaxSpeed);
    EXPECT_FLOAT_EQ(ball.GetState().xForceClamp, Ball::MaxSpeed);
    ball.RacketHit(true);
    // A boost may pass the limit for its short life: 15 + 1.65 = 16.65. Once it is over both
    // clamps are back at 15, and the usual tenth is not added on top.
    EXPECT_FLOAT_EQ(ball.GetState().zForceClamp, 16.65f);
    EXPECT_FLOAT_EQ(ball.GetState().xForceClamp, 16.65f);
    Seconds(PastBoost);
    EXPECT_FLOAT_EQ(ball.GetState().zForceClamp, Ball::MaxSpeed);
    EXPECT_FLOAT_EQ(ball.GetState().xForceClamp, Ball::MaxSpeed);
}

// An increase arriving in mid-boost is dropped, not saved up: the clamp stays at 8.65 instead of
// going to 9.65.
TEST_F(BallTest, IncreaseDuringABoostDoesNothing) {
    Ball& ball = SpawnBall();
    ball.RacketHit(true);
    ball.IncreaseForceClamp(1.0f);
    EXPECT_FLOAT_EQ(ball.GetState().zForceClamp, 8.65f);
}

// The rule sets z to the full clamp and keeps its direction, limits x to the clamp on either side
// and leaves y alone. In the first case x falls from 20 to 8.65 while z rises from 1 to 8.65. In
// slowed flight the limit is 5. With z at zero there is no direction to keep: normal flight picks
// negative z, slowed flight changes nothing, not even an x of 9.
TEST_F(BallTest, VelocityRuleHoldsTheZSpeedAndBoundsX) {
    struct Case {
        const char* name;
        bool slowed;
        Vec3 in;
        Vec3 out;
    };
    // The clamps here are the boosted 8.65 of the first hit.
    const std::array cases{
        Case{"normal forward", false, {20.0f, 3.0f, 1.0f}, {8.65f, 3.0f, 8.65f}},
        Case{"normal back", false, {-20.0f, -2.0f, -30.0f}, {-8.65f, -2.0f, -8.65f}},
        Case{"normal zero z goes to the opponent", false, {1.0f, 0.5f, 0.0f}, {1.0f, 0.5f, -8.65f}},
        Case{"slowed forward", true, {20.0f, 3.0f, 1.0f}, {5.0f, 3.0f, 5.0f}},
        Case{"slowed back", true, {-6.0f, 0.0f, -12.0f}, {-5.0f, 0.0f, -5.0f}},
        Case{"slowed zero z is left alone", true, {9.0f, 0.5f, 0.0f}, {9.0f, 0.5f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ball& ball = SpawnBall();
        ball.RacketHit(true);
        // Must come after the hit, since a racket hit ends the slowed flight.
        if (c.slowed) {
            ball.SlowDown();
        }
        Body(ball).SetVelocity(c.in);
        // Called directly, so that the velocity read next is the rule's own output, with no
        // physics step in between.
        ball.OnFixedStep();
        Support::ExpectNear(Body(ball).GetVelocity(), c.out);
        engine.Pools().Get("Generic").DespawnAll();
    }
}

// Before the first racket hit even an x of 20 passes untouched, which leaves the toss free of the
// clamps. A paused bomb has a kinematic body, and a fixed step must leave it so.
TEST_F(BallTest, VelocityRuleWaitsForTheFirstHitAndPauses) {
    Ball& ball = SpawnBall();
    Body(ball).SetVelocity({20.0f, 0.0f, 1.0f});
    ball.OnFixedStep();
    Support::ExpectNear(Body(ball).GetVelocity(), {20.0f, 0.0f, 1.0f});
    ball.RacketHit(true);
    ball.PauseBall();
    ball.OnFixedStep();
    EXPECT_TRUE(Body(ball).IsKinematic());
    EXPECT_TRUE(ball.BallPaused());
}

TEST_F(BallTest, ARacketHitEndsTheSlowedFlight) {
    Ball& ball = SpawnBall();
    ball.RacketHit(true);
    ball.SlowDown();
    EXPECT_TRUE(ball.GetState().slowedDown);
    ball.RacketHit(false);
    EXPECT_FALSE(ball.GetState().slowedDown);
}

// The pitch climbs from 0.6 by 0.2 per contact and stops at 1.6, so the fifth and sixth contacts
// sound alike. The loop lasts 1.8 s, far longer than 0.65 s, so the climb survives only because
// each contact starts the quiet spell anew.
TEST_F(BallTest, PopPitchClimbsAndFallsBackAfterAQuietSpell) {
    Ball& ball = SpawnBall();
    const std::array expected{0.8f, 1.0f, 1.2f, 1.4f, 1.6f, 1.6f};
    for (float pitch : expected) {
        Touch(ball);
        EXPECT_NEAR(ball.GetState().sfxPitch, pitch, 1e-5f);
        Seconds(0.3); // within the 0.65 s that keeps the climb going
    }
    // Together with the last 0.3 s of the loop this makes a full second without a contact, past
    // the 0.65 s limit.
    Seconds(0.7);
    EXPECT_FLOAT_EQ(ball.GetState().sfxPitch, 0.6f);
    Touch(ball);
    EXPECT_NEAR(ball.GetState().sfxPitch, 0.8f, 1e-5f);
    // Six contacts in the loop and one after it make seven puffs; the count relies on the early
    // ones not having gone back to the pool yet.
    EXPECT_EQ(Spawned("Particles"), expected.size() + 1); // a dirt puff per contact
}

TEST_F(BallTest, ContactsOutsideABoostSpeedTheRallyUp) {
    Ball& ball = SpawnBall();
    Touch(ball);
    Touch(ball);
    // Two contacts outside a boost add a tenth each: 7 + 0.1 + 0.1 = 7.2. The hit then lifts the
    // clamp to 8.85, and the contact that follows inside the boost adds nothing.
    EXPECT_NEAR(ball.GetState().zForceClamp, 7.2f, 1e-5f);
    ball.RacketHit(true);
    Touch(ball);
    EXPECT_NEAR(ball.GetState().zForceClamp, 7.2f + 1.65f, 1e-5f);
}

// The court volume is itself a trigger, so overlapping a trigger must neither raise the pitch nor
// throw up dirt.
TEST_F(BallTest, TriggerContactsAreIgnored) {
    Ball& ball = SpawnBall();
    Touch(ball, nullptr, true);
    EXPECT_FLOAT_EQ(ball.GetState().sfxPitch, 0.6f);
    EXPECT_EQ(Spawned("Particles"), 0u);
}

// The limit is exclusive: at exactly one metre there is no kick any more. Below it a floor pushes
// only upwards, and an end wall also pushes sideways.
TEST_F(BallTest, ContactKickOnlyBelowOneMetre) {
    struct Case {
        const char* name;
        float height;
        bool endWall;
        bool pushedUp;
        bool pushedSideways;
    };
    const std::array cases{
        Case{"floor, low", 0.5f, false, true, false},
        Case{"end wall, low", 0.5f, true, true, true},
        Case{"end wall at one metre", 1.0f, true, false, false},
        Case{"end wall, high", 2.5f, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ball& ball = SpawnBall(false, {0.0f, c.height, 4.0f});
        Body(ball).SetVelocity(Vec3(0.0f));
        Touch(ball, c.endWall ? wall : nullptr);
        Frames(3); // at least one fixed step integrates the force
        const Vec3 velocity = Body(ball).GetVelocity();
        EXPECT_EQ(velocity.y > 0.0f, c.pushedUp);
        EXPECT_EQ(velocity.x != 0.0f, c.pushedSideways);
        // No racket has hit the bomb, so the velocity rule is still off; in normal flight it would
        // turn a zero z into full speed towards the opponent.
        EXPECT_FLOAT_EQ(velocity.z, 0.0f);
        engine.Pools().Get("Generic").DespawnAll();
    }
}

TEST_F(BallTest, PauseDuringABoostDropsItAndResumeRestoresTheFlight) {
    Ball& ball = SpawnBall();
    ball.RacketHit(true);
    // Inside the 0.25 s at the raised clamp, so the pause meets a running boost.
    Seconds(0.1);
    const Vec3 before = Body(ball).GetVelocity();
    ball.PauseBall();
    Ball::State state = ball.GetState();
    EXPECT_TRUE(state.ballPaused);
    // Pausing drops the boost at once and puts both clamps back to 7. This differs from a boost
    // that runs out, which leaves the x clamp raised.
    EXPECT_FALSE(state.forceClampIncreased);
    EXPECT_FLOAT_EQ(state.zForceClamp, 7.0f);
    EXPECT_FLOAT_EQ(state.xForceClamp, 7.0f);
    Seconds(PastBoost);
    EXPECT_FLOAT_EQ(ball.GetState().zForceClamp, 7.0f); // no tenth from the dropped boost
    ball.UnPauseBall();
    EXPECT_FALSE(ball.BallPaused());
    EXPECT_FALSE(Body(ball).IsKinematic());
    // Resuming gives back the velocity from before the pause, still at the boosted speed; the
    // velocity rule then brings z down to the clamp of 7 in the steps that follow.
    Support::ExpectNear(Body(ball).GetVelocity(), before);
    Seconds(0.1);
    EXPECT_FLOAT_EQ(std::abs(ball.ZVelocity()), 7.0f);
}

// A tutorial bomb gets no toss even though SpawnBall calls InitForce: half a second, longer than
// the 0.3 s toss, leaves it where it was. Wall contacts give it no kick, pitch or dirt either. The
// first racket hit clears the tutorial flag and turns it into a normal bomb.
TEST_F(BallTest, TutorialBallHangsUntilStruck) {
    Ball& ball = SpawnBall(true);
    const Vec3 start = ball.GetObject().GetPosition();
    Body(ball).SetVelocity(Vec3(0.0f));
    ball.OnFixedStep();
    Touch(ball, wall);
    Seconds(0.5);
    Support::ExpectNear(ball.GetObject().GetPosition(), start);
    EXPECT_FLOAT_EQ(ball.GetState().sfxPitch, 0.6f);
    EXPECT_EQ(Spawned("Particles"), 0u);

    ball.RacketHit(true);
    EXPECT_FALSE(ball.GetState().tutBall);
    EXPECT_TRUE(ball.GetState().firstServeForceAdded);
    Seconds(0.1);
    EXPECT_LT(ball.ZVelocity(), 0.0f);
}

// The constraint is still empty straight after the first hit and takes the court collider after a
// delay, which is over by 0.5 s.
TEST_F(BallTest, TheCourtConstraintFollowsTheFirstHit) {
    Ball& ball = SpawnBall();
    auto& constraint = *ball.GetObject().GetComponent<Platform::TouchConstraint>();
    ball.RacketHit(true);
    EXPECT_EQ(constraint.GetCollider(), nullptr);
    Seconds(0.5);
    EXPECT_EQ(constraint.GetCollider(), court);
}

// The pool reuses the object, so whatever the first life left behind must be reset on spawning:
// the first-hit flag, the court constraint and, with them, the velocity rule. The unchanged x of
// 20 at the end shows that the rule is off again.
TEST_F(BallTest, ARespawnedBallWaitsForItsFirstHitAgain) {
    Ball& first = SpawnBall();
    first.RacketHit(true);
    Seconds(0.5);
    engine.Pools().Get("Generic").DespawnAll();
    Ball& again = SpawnBall();
    ASSERT_EQ(&again, &first); // the pool hands back the same object
    EXPECT_FALSE(again.GetState().firstServeForceAdded);
    EXPECT_EQ(again.GetObject().GetComponent<Platform::TouchConstraint>()->GetCollider(), nullptr);
    Body(again).SetVelocity({20.0f, 0.0f, 1.0f});
    again.OnFixedStep();
    Support::ExpectNear(Body(again).GetVelocity(), {20.0f, 0.0f, 1.0f});
}

// Follows the end of a bomb in time: the swell from scale 0.6 to 0.85 fills 0.25 s, the explosion
// then spawns its effects, and the bomb itself stays out of the pool a little longer.
TEST_F(BallTest, BodyHitSwellsExplodesAndReturnsToThePool) {
    Ball& ball = SpawnBall(false, {1.0f, 0.8f, 3.0f});
    ball.RacketHit(true);
    const Platform::PhysicMaterial gameOver{.bounciness = 0.0f, .friction = 1.0f};
    ball.BallHitPlayer(gameOver);
    Ball::State state = ball.GetState();
    EXPECT_TRUE(state.hitPlayer);
    EXPECT_TRUE(state.ballPaused);
    EXPECT_EQ(ball.GetObject().GetComponent<Platform::SphereCollider>()->GetMaterial(), gameOver);
    // At a height of 0.8 a wall contact would normally kick the bomb, raise the pitch and leave a
    // puff. The unchanged pitch here and the empty effects pool at 0.2 s show that it was ignored.
    Touch(ball, wall); // contacts after a body hit change nothing
    EXPECT_FLOAT_EQ(ball.GetState().sfxPitch, 0.6f);

    Seconds(0.2);
    EXPECT_EQ(Spawned("Particles"), 0u);
    EXPECT_GT(ball.GetObject().GetLocalScale().x, 0.6f);
    Seconds(0.1); // the swell of 0.25 s is over: the explosion
    Support::ExpectNear(ball.GetObject().GetLocalScale(), Vec3(0.85f));
    // Two effects come from the explosion alone; neither the racket hit nor the late contact left
    // one.
    ASSERT_EQ(Spawned("Particles"), 2u);
    EXPECT_TRUE(engine.Pools().Get("Generic").IsSpawned(ball.GetObject()));
    // 0.45 s after the body hit, the bomb has gone back to the pool.
    Seconds(0.15);
    EXPECT_FALSE(engine.Pools().Get("Generic").IsSpawned(ball.GetObject()));

    // The next life starts bouncy again.
    Ball& again = SpawnBall();
    EXPECT_EQ(again.GetObject().GetComponent<Platform::SphereCollider>()->GetMaterial(), BouncyMat());
    EXPECT_FALSE(again.GetState().hitPlayer);
}

} // namespace
