// The bomb's calls out to the game controller (current ball, haptics) and the audio controller.

#include "ball/Ball.h"
#include "platform/effects/TrailRenderer.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TouchConstraint.h"
#include "support/SceneFixture.h"

namespace {

using Project::Scripts::Ball;

// Each test calls Start first and only then builds a bomb, so the bomb is made in a game that has
// already run for half a second.
class BallGame : public Support::SceneFixture {
protected:
    void Start() {
        StartGame();
        Seconds(0.5);
    }
    // The Ball is added last, once its collider, body, constraint and trail child are in place.
    // Gravity is off, so nothing pulls the bomb down from y = 3 while a test waits.
    Ball& MakeBall() {
        Platform::Object& object = Make("Bomb");
        object.SetPosition({0.0f, 3.0f, 4.0f});
        object.AddComponent<Platform::SphereCollider>(0.5f);
        Platform::RigidBodyDef def;
        def.useGravity = false;
        object.AddComponent<Platform::RigidBody>(def);
        object.AddComponent<Platform::TouchConstraint>();
        Make("Trail", &object).AddComponent<Platform::TrailRenderer>();
        return object.AddComponent<Ball>();
    }
    // A sound is recognised by its exact volume and pitch, so callers must pass the very values
    // the game plays it with. Null means no such source is playing.
    const Platform::AudioSource* SoundingAt(float volume, float pitch) const {
        for (const Platform::AudioSource* source : game.sfxSources) {
            if (source->IsPlaying() && source->volume == volume && source->pitch == pitch) {
                return source;
            }
        }
        return nullptr;
    }
};

TEST_F(BallGame, SpawnMakesItTheCurrentBallAndABodyHitClearsIt) {
    Start();
    Ball& ball = MakeBall();
    ball.Spawned(false);
    EXPECT_EQ(game.controller->GetState().theBall, &ball);
    ball.BallHitPlayer({});
    EXPECT_EQ(game.controller->GetState().theBall, nullptr);
}

TEST_F(BallGame, ARacketHitSoundsAndPulsesAndTheExplosionPulsesHeavy) {
    Start();
    Ball& ball = MakeBall();
    ball.Spawned(false);
    const Platform::HapticsCounters before = haptics.Counters();
    ball.RacketHit(true);
    EXPECT_EQ(haptics.Counters().medium, before.medium + 1);
    EXPECT_NE(SoundingAt(0.65f, 1.0f), nullptr);

    Platform::Contact contact;
    contact.other = &Make("Floor");
    ball.OnContact(contact);
    EXPECT_NE(SoundingAt(0.75f, 0.8f), nullptr) << "the first pop";

    ball.BallHitPlayer({});
    // The heavy pulse is delayed: there is none 0.2 s after the body hit, and exactly one by 0.3
    // s.
    Seconds(0.2);
    EXPECT_EQ(haptics.Counters().heavy, before.heavy);
    Seconds(0.1);
    EXPECT_EQ(haptics.Counters().heavy, before.heavy + 1);
}

} // namespace
