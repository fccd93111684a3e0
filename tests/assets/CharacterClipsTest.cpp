/*
 * Plays the character and crowd clips on rigs built in the engine fixture and checks the events
 * they fire, the animator states they reach and the poses they give. Build connects a rig's
 * animation events to Record, which stores each name with its game time in `fired`. A test then
 * sets a trigger or parameter, lets GameSeconds run the frames, and compares states, event times
 * or bone rotations. Poses are compared by the largest turn of one bone, so the tests ask only
 * that clips differ clearly, not that they match stored values.
 */
#include "assets/CharacterClips.h"

#include "assets/AnimationTimings.h"
#include "assets/CharacterRig.h"
#include "assets/CrowdClips.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Skeleton.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

using namespace Platform;
using namespace Project::Scripts;

namespace {

// The crowd tests pass their own controller; the others leave it null.
CharacterRigDef WithoutRagdoll(std::shared_ptr<const AnimatorController> controller = nullptr) {
    CharacterRigDef def;
    def.ragdoll = false;
    def.controller = std::move(controller);
    return def;
}

// The event test allows one such frame of lateness, so this must agree with the step that Frames
// takes.
constexpr double FrameSeconds = 1.0 / 60.0;

class CharacterClipsTest : public Support::EngineFixture {
protected:
    struct Fired {
        std::string name;
        double time;
    };

    // The listener gets `this` as a plain pointer, so a rig must not fire events after the test
    // object is gone.
    CharacterRigParts Build(const CharacterRigDef& def = WithoutRagdoll()) {
        Object& character = Make("Character");
        CharacterRigParts rig = CharacterRig::Build(character, def);
        rig.animator->SetEventListener(this, &CharacterClipsTest::Record);
        return rig;
    }

    // Static, with the test passed through `self`, because the listener is a plain function and a
    // pointer. The time stored is that of the frame in which the event arrived, not the exact
    // moment within the clip.
    static void Record(void* self, const AnimationEvent& event) {
        auto* test = static_cast<CharacterClipsTest*>(self);
        test->fired.push_back({event.name, test->engine.time.time});
    }

    // Counts scaled time: half a second takes 30 frames at a time scale of 1 and 75 at 0.4. The
    // small margin keeps rounding from adding a frame. The time scale must be above zero or the
    // loop does not end.
    void GameSeconds(double seconds) {
        double until = engine.time.time + seconds;
        while (engine.time.time + 1e-9 < until) {
            Frames(1);
        }
    }

    // Local rotations leave out where the character stands and how it is turned, so poses of
    // different rigs can be compared bone by bone.
    static std::vector<Quat> PoseOf(const Skeleton& skeleton) {
        std::vector<Quat> pose;
        for (int i = 0; i < skeleton.BoneCount(); ++i) {
            pose.push_back(skeleton.GetBone(i)->GetLocalRotation());
        }
        return pose;
    }
    // The largest angle in degrees by which one bone differs between two poses.
    static float Difference(const std::vector<Quat>& a, const std::vector<Quat>& b) {
        float largest = 0.0f;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            // The dot product of two unit quaternions is the cosine of half the angle between
            // them, so 0.5 means 120 degrees. The absolute value is needed because q and -q are
            // the same rotation, and the cap because rounding above 1 would make acos return NaN.
            float cosine = std::min(1.0f, std::abs(glm::dot(a[i], b[i])));
            largest = std::max(largest, glm::degrees(2.0f * std::acos(cosine)));
        }
        return largest;
    }

    std::vector<Fired> fired;
};

using T = AnimationTimings;

TEST_F(CharacterClipsTest, ServeSwingKnockOutAndGetUpCallAtTheirMoments) {
    struct Case {
        const char* trigger;
        std::vector<std::pair<std::string, double>> events; // seconds of game time after the trigger
    };
    // The cases run in order on one rig, each starting from where the last one ended, so the
    // get-up has to follow the knock-down. The swing's times are divided by the speed at which its
    // clip plays.
    const std::vector<Case> cases = {
        {"Serve",
         {{"SpawnBall", T::ServeSpawnBall},
          {"RacketHit", T::ServeStrike},
          {"ServeAnimationFinished", T::ServeLength}}},
        {"Hit right",
         {{"RacketHit", T::SwingStrike / T::HitMultiplier},
          {"HitAnimFinished", T::SwingLength / T::HitMultiplier}}},
        {"HitByBall", {{"HitByBall", 0.0}}},
        {"GetUp", {{"GetUpAnimFinished", T::GetUpLength}}},
    };
    // Event times are in game seconds, so slow motion must not change them.
    for (float timeScale : {1.0f, 0.4f}) {
        SCOPED_TRACE(timeScale);
        engine.time.timeScale = timeScale;
        CharacterRigParts rig = Build();
        GameSeconds(0.5);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.trigger);
            fired.clear();
            rig.animator->SetTrigger(c.trigger);
            double start = engine.time.time;
            // Has to outlast the longest case, or its last event would be missing from the count.
            GameSeconds(1.6);
            // An assertion, because the loop below indexes both lists by the same number.
            ASSERT_EQ(fired.size(), c.events.size());
            for (size_t i = 0; i < fired.size(); ++i) {
                EXPECT_EQ(fired[i].name, c.events[i].first);
                // An event can arrive up to one frame late but never early: about 0.0167 game
                // seconds at full speed and 0.0067 at 0.4.
                double late = fired[i].time - start - c.events[i].second;
                EXPECT_GE(late, -1e-6);
                EXPECT_LT(late, FrameSeconds * timeScale + 1e-6);
            }
        }
        // Removes the character before the next time scale builds its own, so that one rig at a
        // time reports to `fired`.
        GetScene().Destroy(*rig.model->GetParent());
        Frames(1);
    }
}

TEST_F(CharacterClipsTest, DanceAndSadTriggersReachTheirClips) {
    CharacterRigParts rig = Build();
    GameSeconds(0.5);
    const std::vector<Quat> idle = PoseOf(*rig.skeleton);
    for (const char* name : {"Dance1", "Dance2", "Dance3", "Dance4", "Sad1", "Sad2", "Sad3"}) {
        SCOPED_TRACE(name);
        rig.animator->SetTrigger(name);
        GameSeconds(0.7);
        EXPECT_TRUE(rig.animator->IsInState(name));
        // The state alone would pass with a clip that moves nothing, so at least one bone must
        // also turn more than 20 degrees from idle.
        EXPECT_GT(Difference(PoseOf(*rig.skeleton), idle), 20.0f);
        rig.animator->SetTrigger("Idle");
        GameSeconds(0.5);
        EXPECT_TRUE(rig.animator->IsInState("Idle"));
    }
}

TEST_F(CharacterClipsTest, TheWalkFollowsMovingAndRight) {
    CharacterRigParts rig = Build();
    struct Step {
        bool moving;
        bool right;
        const char* state;
    };
    // Covers turning straight from one walk to the other, and both values of Right while standing,
    // where it must make no difference.
    const Step steps[] = {{true, true, "WalkRight"}, {true, false, "WalkLeft"}, {true, true, "WalkRight"},
                          {false, true, "Idle"},     {true, false, "WalkLeft"}, {false, false, "Idle"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.state);
        rig.animator->SetBool("Moving", step.moving);
        rig.animator->SetBool("Right", step.right);
        GameSeconds(0.3);
        EXPECT_TRUE(rig.animator->IsInState(step.state));
    }
}

TEST_F(CharacterClipsTest, ASpectatorsTypeChoosesItsIdle) {
    std::vector<std::vector<Quat>> poses;
    for (int type = 0; type <= 4; ++type) {
        CharacterRigParts rig = Build(WithoutRagdoll(CrowdClips::Controller()));
        rig.animator->SetInteger("Type", type);
        GameSeconds(0.6);
        poses.push_back(PoseOf(*rig.skeleton));
    }
    for (size_t a = 0; a < poses.size(); ++a) {
        // Starting after `a` compares each pair once: five types make ten pairs.
        for (size_t b = a + 1; b < poses.size(); ++b) {
            EXPECT_GT(Difference(poses[a], poses[b]), 5.0f) << a << " and " << b;
        }
    }
}

TEST_F(CharacterClipsTest, CheeringAndDisbeliefBlendByTheirTypeThenReturnToIdle) {
    struct Case {
        const char* trigger;
        const char* blend;
        float length;
    };
    const Case cases[] = {{"Cheer", "CheeringType", T::CheerLength}, {"Sad", "SadType", T::DisbeliefLength}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        std::vector<std::vector<Quat>> poses;
        for (float type : {0.0f, 0.5f, 1.0f}) {
            CharacterRigParts rig = Build(WithoutRagdoll(CrowdClips::Controller()));
            GameSeconds(0.2);
            // The blend value is set before the trigger, so it is in place when the clip starts.
            rig.animator->SetFloat(c.blend, type);
            rig.animator->SetTrigger(c.trigger);
            GameSeconds(0.6);
            EXPECT_TRUE(rig.animator->IsInState(c.trigger));
            poses.push_back(PoseOf(*rig.skeleton));
            // With the 0.6 seconds already played this goes past the clip's end, leaving time to
            // return to idle.
            GameSeconds(c.length);
            EXPECT_TRUE(rig.animator->IsInState("Idle"));
        }
        // Comparing the middle pose with both ends shows that 0.5 gives a pose of its own and does
        // not snap to either side.
        EXPECT_GT(Difference(poses[0], poses[1]), 10.0f);
        EXPECT_GT(Difference(poses[1], poses[2]), 10.0f);
    }
}

TEST_F(CharacterClipsTest, TheEyesBlinkOnTheirOwnAnimator) {
    CharacterRigParts rig = Build(WithoutRagdoll(CrowdClips::Controller()));
    Object& eye = *rig.eyes->GetObject().FindChild(CharacterRig::LeftEye);
    float beforeBlink = 1.0f; // the lowest the lid came
    float duringBlink = 1.0f;
    while (engine.time.time < T::BlinkLength) {
        Frames(1);
        // The reference picks which minimum this frame lowers, so one loop keeps the time before
        // the blink apart from the blink itself.
        float& lowest = engine.time.time < T::BlinkStart ? beforeBlink : duringBlink;
        lowest = std::min(lowest, eye.GetLocalScale().y);
    }
    // The lid must not move at all before the blink starts, then close to below 0.3 of its height.
    EXPECT_FLOAT_EQ(beforeBlink, 1.0f);
    EXPECT_LT(duringBlink, 0.3f);
}

} // namespace
