// Drawing between fixed steps: a 50 Hz body on a 60 Hz screen moves every frame, lies between its
// last two step poses, teleports without sliding, carries its children, and frame code's moves
// are drawn as they are.

#include "platform/graphics/PoseSnapshot.h"

#include "platform/core/StepMotion.h"
#include "platform/core/TweenEngine.h"
#include "platform/physics/PhysicsFixture.h"
#include "support/VectorExpect.h"

#include <functional>
#include <vector>

namespace {

using Platform::Object;
using Platform::Quat;
using Platform::Vec3;

// Remembers where its object stood as each fixed step began: the pose the step before left.
class StepStart final : public Platform::Component {
public:
    void OnFixedStep() override {
        before = GetObject().GetPosition();
        turnedBefore = GetObject().GetRotation();
    }
    Vec3 before{0.0f};
    Quat turnedBefore{1.0f, 0.0f, 0.0f, 0.0f};
};

// Runs an action inside the next fixed step, once.
class InStep final : public Platform::Component {
public:
    void OnFixedStep() override {
        if (action) {
            auto run = std::move(action);
            action = nullptr;
            run();
        }
    }
    std::function<void()> action;
};

// Walks its object a fixed distance every fixed step, as a character's root is walked.
class StepWalker final : public Platform::Component {
public:
    void OnFixedStep() override { GetObject().SetPosition(GetObject().GetPosition() + stride); }
    Vec3 stride{0.0f};
};

class PoseSnapshotTest : public Support::PhysicsFixture {
protected:
    PoseSnapshotTest() { engine.RecordStepMotion(); }

    // A body flying without gravity along -z at 15 m/s, the bomb's pace.
    Ball Flyer(Vec3 from = {0.0f, 2.0f, 0.0f}) {
        Platform::RigidBodyDef def;
        def.useGravity = false;
        def.canSleep = false;
        Ball ball = MakeBall(from, 0.25f, {}, def);
        ball.body->SetVelocity({0.0f, 0.0f, -15.0f});
        return ball;
    }
    void Frame(float seconds = 1.0f / 60.0f) {
        engine.Step(seconds);
        poses.Capture(engine);
    }

    Platform::PoseSnapshot poses;
};

TEST_F(PoseSnapshotTest, AFlyingBodyIsDrawnFurtherOnEveryFrameAtAnEvenPace) {
    Ball ball = Flyer();
    // From the second step on there are two to draw between.
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
    }
    float drawnBefore = poses.Position(*ball.object).z;
    float standingBefore = ball.object->GetPosition().z;
    int repeats = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
        float drawn = poses.Position(*ball.object).z;
        float standing = ball.object->GetPosition().z;
        // 15 m/s over a 60th of a second, every frame.
        EXPECT_NEAR(drawnBefore - drawn, 0.25f, 1e-3f) << "frame " << frame;
        repeats += standing == standingBefore ? 1 : 0;
        drawnBefore = drawn;
        standingBefore = standing;
    }
    // Undrawn, the body stands still on every sixth frame: what the drawing smooths out.
    EXPECT_EQ(repeats, 10);
}

TEST_F(PoseSnapshotTest, ADrawnPoseLiesBetweenTheLastTwoFixedStepsByTheAccumulatorsShare) {
    struct Case {
        const char* name;
        float frameSeconds;
        float timeScale;
        float fixedDeltaTime;
    };
    for (const Case& test : {Case{"50 Hz steps at 60 Hz", 1.0f / 60.0f, 1.0f, 0.02f},
                             Case{"slow motion", 1.0f / 60.0f, 0.4f, 0.008f},
                             Case{"two steps in some frames", 1.0f / 30.0f, 1.0f, 0.02f},
                             Case{"a step every frame and more", 1.0f / 60.0f, 1.0f, 0.005f}}) {
        SCOPED_TRACE(test.name);
        GetScene().Clear();
        engine.time.timeScale = test.timeScale;
        engine.time.fixedDeltaTime = test.fixedDeltaTime;
        Ball ball = Flyer();
        auto& start = ball.object->AddComponent<StepStart>();
        Frame(test.frameSeconds);
        for (int frame = 0; frame < 40; ++frame) {
            Frame(test.frameSeconds);
            float share = static_cast<float>(engine.time.fixedAccumulator / test.fixedDeltaTime);
            ASSERT_GE(poses.Blend(), 0.0f);
            ASSERT_LE(poses.Blend(), 1.0f);
            EXPECT_NEAR(poses.Blend(), share, 1e-5f);
            Vec3 last = ball.object->GetPosition();
            SCOPED_TRACE(frame);
            Support::ExpectNear(poses.Position(*ball.object), glm::mix(start.before, last, share));
        }
    }
}

TEST_F(PoseSnapshotTest, WhatAFixedStepHookMovesIsDrawnBetweenStepsToo) {
    Object& root = Make("root");
    root.AddComponent<StepWalker>().stride = {0.05f, 0.0f, 0.0f};
    Object& mesh = Make("mesh", &root);
    mesh.SetLocalPosition({0.0f, 1.0f, 0.0f});
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
    }
    float before = poses.Position(mesh).x;
    for (int frame = 0; frame < 12; ++frame) {
        Frame();
        float drawn = poses.Position(mesh).x;
        // 0.05 m per 50 Hz step is 2.5 m/s: a 24th of a metre every 60 Hz frame.
        EXPECT_NEAR(drawn - before, 2.5f / 60.0f, 1e-4f) << "frame " << frame;
        before = drawn;
    }
}

TEST_F(PoseSnapshotTest, WhatFrameCodeMovesIsDrawnWhereItStands) {
    // A tween moves per frame: drawn neither behind nor twice moved.
    Object& tweened = Make("tweened");
    engine.Tweens().Move(tweened, {0.0f, 0.0f, -10.0f}, 1.0f).SetEase(Platform::Ease::Linear);
    // A body held back by frame code every frame (a touch constraint at a wall).
    Ball held = Flyer();
    for (int frame = 0; frame < 30; ++frame) {
        Frame();
        held.object->SetPosition({0.0f, 2.0f, 0.0f});
        poses.Capture(engine);
        EXPECT_EQ(poses.Position(tweened), tweened.GetPosition()) << "frame " << frame;
        EXPECT_EQ(poses.Position(*held.object), Vec3(0.0f, 2.0f, 0.0f)) << "frame " << frame;
    }
}

TEST_F(PoseSnapshotTest, ANudgeSinceTheStepKeepsTheMotionSmoothTowardWhereTheBodyStands) {
    // A touch constraint pulls a body back inside its volume after the step moved it out.
    Ball ball = Flyer();
    auto& start = ball.object->AddComponent<StepStart>();
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
    }
    for (int frame = 0; frame < 12; ++frame) {
        SCOPED_TRACE(frame);
        engine.Step(1.0f / 60.0f);
        ball.object->SetPosition(ball.object->GetPosition() + Vec3(0.02f, 0.0f, 0.05f));
        poses.Capture(engine);
        Support::ExpectNear(poses.Position(*ball.object),
                            glm::mix(start.before, ball.object->GetPosition(), poses.Blend()));
    }
}

TEST_F(PoseSnapshotTest, ATeleportedObjectIsDrawnAtItsNewPlaceAtOnce) {
    const Vec3 away{5.0f, 1.0f, 5.0f};
    struct Case {
        const char* name;
        bool inStep; // done inside a fixed step, else by frame code
        std::function<void(Ball&, Object& elsewhere)> teleport;
    };
    const Case cases[] = {
        {"respawned from its pool in a step", true,
         [&](Ball& ball, Object&) {
             ball.object->SetActive(false);
             ball.object->SetPosition(away);
             ball.object->SetActive(true);
         }},
        {"placed, then switched on, in a step", true,
         [&](Ball& ball, Object&) {
             ball.object->SetActive(false);
             ball.object->SetPosition(away);
             ball.body->SetVelocity(Vec3(0.0f));
             ball.object->SetActive(true);
         }},
        {"parented elsewhere in a step", true,
         [&](Ball& ball, Object& elsewhere) {
             ball.object->SetParent(&elsewhere, false);
             ball.object->SetLocalPosition(Vec3(0.0f));
         }},
        {"moved back at a level reset", false,
         [&](Ball& ball, Object&) {
             ball.object->SetPosition(away);
         }},
        {"switched kinematic and placed", false,
         [&](Ball& ball, Object&) {
             ball.body->SetKinematic(true);
             ball.object->SetPosition(away);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        GetScene().Clear();
        Object& elsewhere = Make("elsewhere");
        elsewhere.SetPosition(away);
        Ball ball = Flyer();
        auto& hook = ball.object->AddComponent<InStep>();
        for (int frame = 0; frame < 10; ++frame) {
            Frame();
        }
        const Vec3 flying = ball.object->GetPosition();
        if (test.inStep) {
            hook.action = [&] {
                test.teleport(ball, elsewhere);
            };
            // Until a frame with a step has run the hook.
            uint64_t steps = engine.time.fixedStepCount;
            while (engine.time.fixedStepCount == steps) {
                Frame();
            }
        } else {
            test.teleport(ball, elsewhere);
            poses.Capture(engine);
        }
        Vec3 standing = ball.object->GetPosition();
        EXPECT_GT(glm::distance(standing, flying), 4.0f);
        EXPECT_LT(glm::distance(standing, away), 0.35f) << "at most a step's flight from the new place";
        Support::ExpectNear(poses.Position(*ball.object), standing, 1e-5f);
    }
}

TEST_F(PoseSnapshotTest, ChildrenOfASpinningBodyFollowItsDrawnPose) {
    Ball ball = Flyer();
    ball.body->SetAngularVelocity({0.0f, 0.0f, 12.0f});
    auto& start = ball.object->AddComponent<StepStart>();
    Object& fuse = Make("fuse", ball.object);
    fuse.SetLocalPosition({0.0f, 0.8f, 0.0f});
    Object& spark = Make("spark", &fuse);
    spark.SetLocalPosition({0.0f, 0.1f, 0.05f});
    spark.SetLocalScale(Vec3(0.5f));
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
    }
    for (int frame = 0; frame < 20; ++frame) {
        SCOPED_TRACE(frame);
        Frame();
        // The body between its two step poses, turned part of the way; then the fuse and the spark
        // on it as they hang.
        const float share = poses.Blend();
        Platform::Mat4 body = Platform::ComposeTrs(
            glm::mix(start.before, ball.object->GetPosition(), share),
            glm::slerp(start.turnedBefore, ball.object->GetRotation(), share), Vec3(1.0f));
        Platform::Mat4 expected =
            body *
            Platform::ComposeTrs(fuse.GetLocalPosition(), fuse.GetLocalRotation(), fuse.GetLocalScale()) *
            Platform::ComposeTrs(spark.GetLocalPosition(), spark.GetLocalRotation(), spark.GetLocalScale());
        Platform::Mat4 drawn = poses.LocalToWorld(spark);
        for (int c = 0; c < 4; ++c) {
            Support::ExpectNear(Vec3(drawn[c]), Vec3(expected[c]));
        }
    }
}

TEST_F(PoseSnapshotTest, AFollowerShowsItsLeadersMotionByItsWeight) {
    Ball ball = Flyer();
    Object& bone = Make("bone");
    for (float weight : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(weight);
        for (int frame = 0; frame < 7; ++frame) {
            Frame();
            // Placed every frame where the body stands, as a ragdoll's bone is.
            bone.SetPosition(ball.object->GetPosition() + Vec3(0.0f, 0.5f, 0.0f));
            engine.GetStepMotion()->AddFollow(bone, *ball.object, weight);
            poses.Capture(engine);
            Vec3 shift = poses.Position(*ball.object) - ball.object->GetPosition();
            Support::ExpectNear(poses.Position(bone), bone.GetPosition() + weight * shift, 1e-5f);
        }
    }
}

TEST_F(PoseSnapshotTest, WithoutARecordingEverythingIsDrawnWhereItStands) {
    Platform::Engine headless;
    Platform::Object& object = headless.GetScene().CreateObject("ball");
    object.AddComponent<StepWalker>().stride = {0.1f, 0.0f, 0.0f};
    for (int frame = 0; frame < 5; ++frame) {
        headless.Step(1.0f / 60.0f);
        poses.Capture(headless);
        EXPECT_EQ(poses.Position(object), object.GetPosition());
        EXPECT_EQ(poses.Blend(), 1.0f);
    }
    EXPECT_EQ(headless.GetStepMotion(), nullptr);
}

TEST_F(PoseSnapshotTest, RecordingChangesNothingTheSimulationDecides) {
    // The same bouncing world twice, drawn and undrawn: every pose the same, bit for bit.
    auto run = [](bool drawn) {
        Platform::Engine world;
        if (drawn) {
            world.RecordStepMotion();
        }
        world.random.Seed(7);
        Platform::Object& floor = world.GetScene().CreateObject("floor");
        floor.SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<Platform::BoxCollider>(Vec3(40.0f, 1.0f, 40.0f));
        std::vector<Platform::Object*> balls;
        for (int i = 0; i < 4; ++i) {
            Platform::Object& ball = world.GetScene().CreateObject("ball");
            ball.SetPosition(
                {0.3f * static_cast<float>(i), 1.0f + static_cast<float>(i), 0.1f * static_cast<float>(i)});
            ball.AddComponent<Platform::SphereCollider>(0.25f);
            ball.AddComponent<Platform::RigidBody>().SetAngularVelocity({1.0f, 2.0f, 3.0f});
            balls.push_back(&ball);
        }
        Platform::PoseSnapshot snapshot;
        std::vector<float> seen;
        for (int frame = 0; frame < 120; ++frame) {
            world.Step(1.0f / 60.0f);
            if (drawn) {
                snapshot.Capture(world);
                for (Platform::Object* ball : balls) {
                    (void)snapshot.LocalToWorld(*ball);
                }
            }
            for (Platform::Object* ball : balls) {
                Vec3 p = ball->GetPosition();
                Quat q = ball->GetRotation();
                seen.insert(seen.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
            }
        }
        return seen;
    };
    EXPECT_EQ(run(true), run(false));
}

} // namespace
