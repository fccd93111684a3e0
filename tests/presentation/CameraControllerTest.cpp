// The camera director on a bare camera object beside two stand-in characters: the sideways follow,
// the slow-motion swoop and its time settings, the level's reset, the end shots, and slow motion
// across a scene reload.

#include "presentation/CameraController.h"

#include "platform/app/HeadlessLoop.h"
#include "platform/core/Object.h"
#include "platform/core/TweenEngine.h"
#include "support/EngineFixture.h"
#include "support/VectorExpect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace {

using Platform::Object;
using Platform::Quat;
using Platform::Vec3;
using Project::Scripts::CameraController;

constexpr Vec3 PlayingPosition{0.0f, 9.91f, 8.95f};
constexpr Vec3 PlayingEuler{65.0f, 180.0f, 0.0f};
constexpr float SlowFixedStep = 0.02f * 0.4f;

// Degrees between two rotations.
float AngleBetween(Quat a, Quat b) {
    float dot = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(dot));
}

void ExpectFacing(const Object& camera, Vec3 euler, float toleranceDegrees = 0.05f) {
    EXPECT_LT(AngleBetween(camera.GetRotation(), Platform::EulerToQuat(euler)), toleranceDegrees)
        << "facing " << camera.GetEulerAngles().x << ", " << camera.GetEulerAngles().y << ", "
        << camera.GetEulerAngles().z;
}

// What one frame left behind.
struct Sample {
    double gameTime; // since the call under test
    double realTime;
    float timeScale;
    float fixedDeltaTime;
    bool following;
    Vec3 position;
};

class CameraControllerTest : public Support::EngineFixture {
protected:
    CameraControllerTest() { Build(); }

    // A camera at its playing pose, a player whose rig holds the close-up bone on the path the
    // director walks (with decoys on every other index), and an opponent.
    void Build() {
        cameraObject = &Make("Camera");
        cameraObject->SetPosition(PlayingPosition);
        cameraObject->SetEulerAngles(PlayingEuler);
        director = &cameraObject->AddComponent<CameraController>();
        director->smoothness = 0.3f;

        player = &Make("Player");
        player->SetPosition({0.0f, 0.0f, 8.4f});
        Object* bone = player;
        for (size_t index : std::array<size_t, 7>{2, 5, 0, 0, 0, 0, 0}) {
            for (size_t i = 0; i <= index; ++i) {
                Object& child = Make("Bone", bone);
                child.SetLocalPosition(i == index ? BoneStep : Vec3(3.0f, -2.0f, 4.0f));
                if (i == index) {
                    bone = &child;
                }
            }
        }
        closeUpBone = bone;

        opponent = &Make("Opponent");
        opponent->SetPosition({0.0f, 0.037f, -0.1f});
        director->player = player;
        director->opponent = opponent;
    }

    // Steps frames until `done` holds after a frame (or the real time runs out), sampling each.
    std::vector<Sample> Record(Platform::HeadlessLoop& frames, const std::function<bool()>& done,
                               double timeout = 5.0) {
        std::vector<Sample> samples;
        double gameStart = engine.time.time;
        double realStart = engine.time.unscaledTime;
        while (engine.time.unscaledTime - realStart < timeout) {
            frames.RunFrames(1);
            samples.push_back({engine.time.time - gameStart, engine.time.unscaledTime - realStart,
                               engine.time.timeScale, engine.time.fixedDeltaTime, director->Following(),
                               cameraObject->GetPosition()});
            if (done()) {
                break;
            }
        }
        return samples;
    }
    std::vector<Sample> RecordUntilFollowing(Platform::HeadlessLoop& frames) {
        return Record(frames, [this] { return director->Following(); });
    }

    static constexpr Vec3 BoneStep{0.1f, 0.25f, -0.05f};

    Object* cameraObject = nullptr;
    CameraController* director = nullptr;
    Object* player = nullptr;
    Object* opponent = nullptr;
    Object* closeUpBone = nullptr;
};

// The follow.

struct FollowCase {
    float cameraX;
    float playerX;
    float smoothness; // down to far shorter than the fixed step
};

class CameraFollow : public CameraControllerTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(CameraFollow, ClosesOnThePlayersXWithoutOvershootAndTouchesNothingElse) {
    const FollowCase& c = GetParam();
    director->smoothness = c.smoothness;
    cameraObject->SetPosition({c.cameraX, PlayingPosition.y, PlayingPosition.z});
    player->SetPosition({c.playerX, 0.0f, 8.4f});

    float gap = std::abs(c.playerX - c.cameraX);
    float way = c.playerX > c.cameraX ? 1.0f : -1.0f;
    for (int frame = 0; frame < 180; ++frame) {
        Frames(1);
        Vec3 at = cameraObject->GetPosition();
        float newGap = std::abs(c.playerX - at.x);
        ASSERT_LE(newGap, gap + 1e-6f) << "frame " << frame << ": the follow moved away";
        ASSERT_LE(way * (at.x - c.playerX), 1e-6f) << "frame " << frame << ": the follow passed the player";
        ASSERT_EQ(at.y, PlayingPosition.y);
        ASSERT_EQ(at.z, PlayingPosition.z);
        gap = newGap;
    }
    EXPECT_NEAR(cameraObject->GetPosition().x, c.playerX, 1e-3f);
    ExpectFacing(*cameraObject, PlayingEuler);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraFollow,
                         ::testing::Values(FollowCase{0.0f, 3.0f, 0.3f}, FollowCase{0.0f, -4.2f, 0.3f},
                                           FollowCase{2.5f, 0.0f, 0.3f}, FollowCase{0.0f, 3.0f, 0.005f}));

TEST_F(CameraControllerTest, FollowRushingTowardAPlayerThatStopsJustAheadHaltsThere) {
    player->SetPosition({4.0f, 0.0f, 8.4f});
    Seconds(0.15); // under way at speed
    const float stop = cameraObject->GetPosition().x + 0.05f;
    player->SetPosition({stop, 0.0f, 8.4f});
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
        ASSERT_LE(cameraObject->GetPosition().x, stop + 1e-6f) << "frame " << frame;
    }
    EXPECT_NEAR(cameraObject->GetPosition().x, stop, 1e-4f);
}

TEST_F(CameraControllerTest, FollowTakesAboutItsSmoothingTimeToCoverMostOfTheWay) {
    player->SetPosition({4.0f, 0.0f, 8.4f});
    Seconds(0.3);
    // From rest, a critically damped approach covers 1 - 3/e^2 of the way in one smoothing time.
    EXPECT_NEAR(cameraObject->GetPosition().x, 4.0f * (1.0f - 3.0f / std::exp(2.0f)), 0.15f);
}

TEST_F(CameraControllerTest, FollowHoldsTheYawAndLiftsOnlyACameraPitchedBelow37) {
    struct Case {
        float pitch;
        float yaw;
        float after;  // pitch after one fixed step
        float settle; // pitch once it has stopped changing
    };
    for (Case c : {Case{65.0f, 170.0f, 65.0f, 65.0f}, Case{20.0f, 180.0f, 20.8f, 37.6f}}) {
        SCOPED_TRACE(c.pitch);
        cameraObject->SetEulerAngles({c.pitch, c.yaw, 0.0f});
        director->OnFixedStep();
        EXPECT_NEAR(cameraObject->GetLocalEulerAngles().x, c.after, 1e-3f);
        EXPECT_NEAR(cameraObject->GetEulerAngles().y, 180.0f, 1e-3f); // -180 as an inspector shows it
        for (int step = 0; step < 100; ++step) {
            director->OnFixedStep();
        }
        EXPECT_NEAR(cameraObject->GetLocalEulerAngles().x, c.settle, 1e-3f);
    }
}

TEST_F(CameraControllerTest, FollowWaitsForAPlayer) {
    director->player = nullptr;
    cameraObject->SetPosition({1.0f, 4.0f, 2.0f});
    Frames(30);
    Support::ExpectNear(cameraObject->GetPosition(), {1.0f, 4.0f, 2.0f}, 0.0f);
}

// The reset.

TEST_F(CameraControllerTest, ResetSnapsToThePlayingPoseAndFollowsAgain) {
    director->OverAnim(true);
    Seconds(1.0);
    ASSERT_FALSE(director->Following());
    ASSERT_GT(glm::distance(cameraObject->GetPosition(), PlayingPosition), 1.0f);

    director->ResetCamera();
    EXPECT_TRUE(director->Following());
    Support::ExpectNear(cameraObject->GetPosition(), PlayingPosition, 0.0f);
    ExpectFacing(*cameraObject, PlayingEuler, 1e-3f);

    player->SetPosition({2.0f, 0.0f, 8.4f});
    Seconds(2.0);
    EXPECT_NEAR(cameraObject->GetPosition().x, 2.0f, 1e-2f);
}

TEST_F(CameraControllerTest, ResetLeavesNoMotionFromBeforeTheSnap) {
    player->SetPosition({4.0f, 0.0f, 8.4f});
    Seconds(0.2); // the follow is under way
    player->SetPosition({0.0f, 0.0f, 8.4f});
    director->ResetCamera();
    Frames(6);
    EXPECT_EQ(cameraObject->GetPosition().x, 0.0f);
}

// The swoop.

struct SwoopCase {
    bool playerExploding;
    float frameSeconds;
};

class CameraSwoop : public CameraControllerTest, public ::testing::WithParamInterface<SwoopCase> {};

TEST_P(CameraSwoop, DivesOnTheStruckSideClimbsToTheLandingXAndEndsAtNormalSpeedExactly) {
    const SwoopCase& c = GetParam();
    Platform::HeadlessLoop frames(engine, c.frameSeconds);
    player->SetPosition({1.0f, 0.0f, 8.4f});
    opponent->SetPosition({-2.0f, 0.037f, -0.1f});
    const Vec3 endPos{2.5f, 0.0f, 3.0f};
    const Vec3 struck = c.playerExploding ? player->GetPosition() : opponent->GetPosition();

    director->SlowMoExplosion(c.playerExploding, endPos);
    EXPECT_FALSE(director->Following());
    EXPECT_EQ(engine.time.timeScale, 0.4f);
    EXPECT_FLOAT_EQ(engine.time.fixedDeltaTime, SlowFixedStep);

    std::vector<Sample> samples = RecordUntilFollowing(frames);
    ASSERT_TRUE(samples.back().following) << "the swoop never handed back the follow";
    double frameGame = c.frameSeconds; // at most one frame of game time
    EXPECT_NEAR(samples.back().gameTime, 0.75, frameGame);

    // The lowest point of the dive is above and behind the struck character.
    auto lowest = std::min_element(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) {
        return a.position.y < b.position.y;
    });
    Support::ExpectNear(lowest->position, {struck.x, struck.y + 5.0f, struck.z + 1.6f}, 0.05f);
    // Where the climb ends, before the follow has taken a step.
    Support::ExpectNear(samples.back().position, {endPos.x, 9.91f, 8.95f}, 1e-4f);
    ExpectFacing(*cameraObject, PlayingEuler);

    // Normal speed, the time scale over 0.2 s of game time and the step at once.
    EXPECT_EQ(samples.back().fixedDeltaTime, 0.02f);
    std::vector<Sample> after = Record(
        frames, [] { return false; }, 0.6);
    for (const Sample& s : after) {
        ASSERT_EQ(s.fixedDeltaTime, 0.02f);
    }
    EXPECT_EQ(engine.time.timeScale, 1.0f);
    EXPECT_EQ(engine.time.fixedDeltaTime, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraSwoop,
                         ::testing::Values(SwoopCase{true, 1.0f / 60.0f}, SwoopCase{false, 1.0f / 60.0f},
                                           SwoopCase{true, 1.0f / 30.0f}, SwoopCase{false, 1.0f / 144.0f}));

TEST_F(CameraControllerTest, SwoopStepsTheTimeScaleFromDeepSlowMotionTowardNormal) {
    director->SlowMoExplosion(true, {0.0f, 0.0f, 8.0f});
    std::vector<Sample> swoop = RecordUntilFollowing(loop);
    ASSERT_TRUE(swoop.back().following);
    std::vector<Sample> after = Record(
        loop, [] { return false; }, 0.5);

    // 0.4 for the whole dive, 0.625 s of real time.
    auto raised =
        std::find_if(swoop.begin(), swoop.end(), [](const Sample& s) { return s.timeScale > 0.4f; });
    ASSERT_NE(raised, swoop.end());
    for (auto s = swoop.begin(); s != raised; ++s) {
        EXPECT_EQ(s->timeScale, 0.4f);
    }
    EXPECT_NEAR(raised->realTime, 0.625, 2.5 / 60.0);

    // Toward 0.65 while the step keeps the deepest slow motion's.
    float previous = 0.4f;
    bool ramped = false;
    for (auto s = raised; s != swoop.end(); ++s) {
        ASSERT_GE(s->timeScale, previous);
        ASSERT_LE(s->timeScale, 0.65f);
        ramped |= s->timeScale > 0.4f && s->timeScale < 0.65f;
        previous = s->timeScale;
        if (!s->following) {
            ASSERT_FLOAT_EQ(s->fixedDeltaTime, SlowFixedStep);
        }
    }
    EXPECT_TRUE(ramped) << "the time scale jumped instead of being tweened";
    EXPECT_FLOAT_EQ(swoop[swoop.size() - 2].timeScale, 0.65f);

    // Then to 1, never past it.
    ramped = false;
    for (const Sample& s : after) {
        ASSERT_GE(s.timeScale, previous);
        ASSERT_LE(s.timeScale, 1.0f);
        ramped |= s.timeScale > 0.65f && s.timeScale < 1.0f;
        previous = s.timeScale;
    }
    EXPECT_TRUE(ramped);
    EXPECT_EQ(after.back().timeScale, 1.0f);
}

TEST_F(CameraControllerTest, ASecondStrikeDuringASwoopStartsTheSwoopAfresh) {
    director->SlowMoExplosion(true, {1.0f, 0.0f, 8.0f});
    Record(loop, [this] { return engine.time.time >= 0.5; });
    ASSERT_FALSE(director->Following());
    ASSERT_GT(engine.time.timeScale, 0.4f);

    const Vec3 endPos{-3.0f, 0.0f, 1.0f};
    director->SlowMoExplosion(false, endPos);
    EXPECT_EQ(engine.time.timeScale, 0.4f);
    EXPECT_FLOAT_EQ(engine.time.fixedDeltaTime, SlowFixedStep);

    // The first swoop's completions are gone: deep slow motion for the second's whole dive, and
    // the follow back only when the second climb ends.
    std::vector<Sample> second = RecordUntilFollowing(loop);
    ASSERT_TRUE(second.back().following);
    EXPECT_NEAR(second.back().gameTime, 0.75, 1.0 / 60.0);
    for (const Sample& s : second) {
        if (s.gameTime < 0.24) {
            ASSERT_EQ(s.timeScale, 0.4f) << "at " << s.gameTime;
        }
    }
    Support::ExpectNear(second.back().position, {endPos.x, 9.91f, 8.95f}, 1e-4f);
    auto lowest = std::min_element(second.begin(), second.end(), [](const Sample& a, const Sample& b) {
        return a.position.y < b.position.y;
    });
    Support::ExpectNear(lowest->position, opponent->GetPosition() + Vec3(0.0f, 5.0f, 1.6f), 0.05f);

    Seconds(0.5);
    EXPECT_EQ(engine.time.timeScale, 1.0f);
    EXPECT_EQ(engine.time.fixedDeltaTime, 0.02f);
}

TEST_F(CameraControllerTest, AStrikeJustAfterASwoopIsNotCutShortByTheReturnToNormalSpeed) {
    director->SlowMoExplosion(true, {0.0f, 0.0f, 8.0f});
    RecordUntilFollowing(loop);
    Frames(2); // the time scale is on its way to 1
    ASSERT_GT(engine.time.timeScale, 0.65f);
    ASSERT_LT(engine.time.timeScale, 1.0f);

    director->SlowMoExplosion(false, {0.0f, 0.0f, 1.0f});
    Frames(20);
    EXPECT_EQ(engine.time.timeScale, 0.4f);
    EXPECT_FLOAT_EQ(engine.time.fixedDeltaTime, SlowFixedStep);
}

TEST_F(CameraControllerTest, ASwoopLeavesTheStrikesViewPulseToFinish) {
    // The characters pulse the view with a tween on the camera object, as its key.
    float fieldOfView = 87.0f;
    engine.Tweens()
        .Float(cameraObject->GetRef(), cameraObject, fieldOfView, 82.0f, 0.18f)
        .Loops(2, Platform::LoopType::Yoyo);
    Frames(3);
    ASSERT_LT(fieldOfView, 87.0f);

    director->SlowMoExplosion(true, {0.0f, 0.0f, 8.0f});
    Seconds(1.0);
    EXPECT_EQ(fieldOfView, 87.0f);
}

// The end shots.

TEST_F(CameraControllerTest, EndShotLooksStraightDownOnTheKnockedOutPlayersBone) {
    player->SetPosition({1.5f, 0.2f, 6.0f});
    const Vec3 bone = closeUpBone->GetPosition();
    ASSERT_GT(glm::distance(bone, player->GetPosition()), 1.0f) << "the bone must stand apart from its root";

    director->OverAnim(true);
    EXPECT_FALSE(director->Following());
    Seconds(0.6);
    Support::ExpectNear(cameraObject->GetPosition(), {bone.x, bone.y + 3.0f, bone.z - 0.2f});
    ExpectFacing(*cameraObject, {90.0f, 180.0f, 0.0f});

    // The player moving on does not drag the camera with it.
    player->SetPosition({-2.0f, 0.0f, 8.0f});
    Seconds(0.5);
    Support::ExpectNear(cameraObject->GetPosition(), {bone.x, bone.y + 3.0f, bone.z - 0.2f});
}

TEST_F(CameraControllerTest, EndShotOfAStandingPlayerIsALowCloseUpAfterAPause) {
    const Vec3 start{1.0f, 9.91f, 8.95f};
    cameraObject->SetPosition(start);
    director->OverAnim(false);
    EXPECT_FALSE(director->Following());

    Seconds(0.45);
    Support::ExpectNear(cameraObject->GetPosition(), start, 0.0f);
    ExpectFacing(*cameraObject, PlayingEuler, 1e-3f);

    Seconds(0.8);
    Support::ExpectNear(cameraObject->GetPosition(), {-0.1f, 2.87f, 6.49f});
    ExpectFacing(*cameraObject, {43.0f, 180.0f, 0.0f});
}

// Slow motion across a scene reload.

class CameraReload : public CameraControllerTest {
protected:
    CameraReload() {
        engine.RegisterScene("Arena", [this](Platform::Engine&) { Build(); });
        engine.LoadSceneNow("Arena");
    }
};

TEST_F(CameraReload, StopSlowMoAfterAReloadActsOnTimeAloneAndEndsAtNormalSpeed) {
    director->SlowMoExplosion(true, {2.0f, 0.0f, 8.0f});
    Record(loop, [this] { return engine.time.time >= 0.3; }); // the time scale is on its way to 0.65
    ASSERT_GT(engine.time.timeScale, 0.4f);

    engine.LoadSceneNow("Arena");
    CameraController::StopSlowMo(engine);
    Seconds(1.0);
    EXPECT_EQ(engine.time.timeScale, 1.0f);
    EXPECT_EQ(engine.time.fixedDeltaTime, 0.02f);
    // The new scene's camera was never part of it.
    Support::ExpectNear(cameraObject->GetPosition(), PlayingPosition, 0.0f);
    ExpectFacing(*cameraObject, PlayingEuler, 1e-3f);
}

TEST_F(CameraReload, ALevelSetUpAfterAReloadMidSwoopStartsAtNormalSpeed) {
    director->SlowMoExplosion(false, {2.0f, 0.0f, 8.0f});
    Frames(10);
    engine.LoadSceneNow("Arena"); // the swoop's tweens, and so its way back, go with the old camera
    director->ResetCamera();
    EXPECT_EQ(engine.time.timeScale, 1.0f);
    EXPECT_EQ(engine.time.fixedDeltaTime, 0.02f);
    Seconds(1.0);
    EXPECT_EQ(engine.time.timeScale, 1.0f);
    EXPECT_TRUE(director->Following());
}

} // namespace
