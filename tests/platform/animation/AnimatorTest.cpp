/*
 * Steps a real engine frame by frame and checks how an animator plays states, takes transitions,
 * blends poses and delivers clip events. Nearly all clips hold one constant arm angle, so that
 * angle alone tells which state is shown or how far a blend has gone. Each test builds a
 * controller, finishes it, and only then hands it to an animator; Use does the last two steps for
 * the fixture's own. Events come back through a listener into the fired journal, which a test
 * clears when it plays several rounds on the same animator.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Skeleton.h"
#include "platform/core/LogCapture.h"
#include "support/EngineFixture.h"

#include <string>
#include <utility>
#include <vector>

using namespace Platform;

namespace {

using Condition = AnimatorCondition;
// One unscaled frame, the margin by which an event may trail its exact moment, since events are
// handed out in whole frames.
constexpr float FrameSeconds = 1.0f / 60.0f;

// A single key at time 0 gives the same pose for the whole clip: with 40 degrees the arm stays at
// 40 from start to end. Any angle between two such clips can therefore only come from blending
// them.
std::shared_ptr<AnimationClip> Hold(const char* name, float length, bool loop, float armDegrees) {
    auto clip = std::make_shared<AnimationClip>(name, length, loop);
    clip->Rotation("Arm").Key(0.0f, {armDegrees, 0.0f, 0.0f});
    return clip;
}

// A model with one bone, an animator and a journal of the events it fires, with the game time of
// the frame that delivered each.
class AnimatorTest : public Support::EngineFixture {
protected:
    struct Fired {
        std::string name;
        double time;
    };

    AnimatorTest() : model(Make("Model")), arm(Make("Arm", &model)) {
        skeleton = &model.AddComponent<Skeleton>();
        // The only bone added, so its index is 0, the number passed to Attach further down.
        skeleton->AddBone(arm);
        animator = &model.AddComponent<Animator>();
        animator->SetEventListener(this, &AnimatorTest::Record);
    }

    // Called with the context pointer given to SetEventListener, so that pointer must be the
    // fixture for the cast to hold. The time stored is the engine's at delivery, not the event's
    // place in the clip, which lets a test measure the delay.
    static void Record(void* self, const AnimationEvent& event) {
        auto* test = static_cast<AnimatorTest*>(self);
        test->fired.push_back({event.name, test->engine.time.time});
    }

    // Call this after the last state, parameter and transition has been added, because it finishes
    // the controller before the animator sees it.
    void Use(std::shared_ptr<AnimatorController> controller) {
        controller->Finish();
        animator->SetController(std::move(controller));
    }

    // Steps until this much game time has passed.
    void GameSeconds(double seconds) {
        // Counts scaled time, so a game second at time scale 0.4 takes 150 frames, and the scale
        // must be above zero for the loop to end. The small slack absorbs rounding in the summed
        // frame times, which could otherwise cost one frame too many.
        double until = engine.time.time + seconds;
        while (engine.time.time + 1e-9 < until) {
            Frames(1);
        }
    }

    // The size of the rotation whatever its axis. The clips here turn about x alone, by 0 to 100
    // degrees, so the result equals the x value of the key.
    float ArmDegrees() const { return glm::degrees(glm::angle(arm.GetLocalRotation())); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Fired& f : fired) {
            names.push_back(f.name);
        }
        return names;
    }
    int Count(const std::string& name) const {
        return static_cast<int>(
            std::count_if(fired.begin(), fired.end(), [&](const Fired& f) { return f.name == name; }));
    }

    Object& model;
    Object& arm;
    Skeleton* skeleton = nullptr;
    Animator* animator = nullptr;
    std::vector<Fired> fired;
};

// A one-shot serve that returns to a looping idle; the trigger Serve may restart it.
std::shared_ptr<AnimatorController> ServeController() {
    auto controller = std::make_shared<AnimatorController>("Serve");
    controller->AddTrigger("Serve");
    controller->AddTrigger("Idle");
    auto serve = Hold("Serve", 0.8f, false, 30.0f);
    serve->AddEvent("Spawn", 0.15f);
    serve->AddEvent("Strike", 0.45f);
    // Placed at the clip's very end, the same moment the exit transition falls due, so it must
    // still fire as the state is left.
    serve->AddEvent("Finished", 0.8f);
    // Added first, which makes it the state the animator starts in.
    int idle = controller->AddState("Idle", Hold("Idle", 2.0f, true, 0.0f));
    int serving = controller->AddState("Serve", serve);
    // Any state includes Serve itself, so AllowRestart is what lets a second trigger cut a running
    // serve and begin again.
    controller->AddTransition(AnimatorController::AnyState, serving, 0.1f)
        .When(Condition::If("Serve"))
        .AllowRestart();
    // Without AllowRestart, this trigger is used up while Idle already plays and the clip runs on.
    controller->AddTransition(AnimatorController::AnyState, idle, 0.1f).When(Condition::If("Idle"));
    // Exit time is a fraction of the clip: 1.0 of 0.8 seconds, after which a 0.1 second fade leads
    // back to Idle.
    controller->AddTransition(serving, idle, 0.1f).AtExitTime(1.0f);
    return controller;
}

TEST_F(AnimatorTest, EventsFireOncePerPassInTimeOrderAtAnyTimeScale) {
    for (float timeScale : {1.0f, 0.4f}) {
        SCOPED_TRACE(timeScale);
        auto controller = std::make_shared<AnimatorController>("Loop");
        auto beat = Hold("Beat", 1.0f, true, 0.0f);
        // The events are added out of order, so the expected sequence only comes out if they fire
        // by time and not by insertion.
        beat->AddEvent("B", 0.75f);
        beat->AddEvent("Start", 0.0f);
        beat->AddEvent("A", 0.25f);
        controller->AddState("Beat", beat);
        Use(controller);
        // The second round plays on the same animator, and the first round's events would spoil
        // its list.
        fired.clear();
        engine.time.timeScale = timeScale;
        double start = engine.time.time;
        GameSeconds(3.5);

        std::vector<std::string> expected;
        std::vector<double> moments;
        // In 3.5 seconds the one-second loop makes three full passes and half of a fourth. B of
        // the last pass, due at 3.75, is left out, which gives 3 * 3 + 2 = 11 events.
        for (int pass = 0; pass < 4; ++pass) {
            for (auto [name, at] : {std::pair{"Start", 0.0}, {"A", 0.25}, {"B", 0.75}}) {
                if (pass + at < 3.5) {
                    expected.push_back(name);
                    moments.push_back(pass + at);
                }
            }
        }
        ASSERT_EQ(Names(), expected);
        double frame = FrameSeconds * timeScale;
        for (size_t i = 0; i < fired.size(); ++i) {
            // Delivered in the first frame that reaches the moment.
            double late = fired[i].time - start - moments[i];
            EXPECT_GE(late, -1e-6) << i;
            EXPECT_LT(late, frame + 1e-6) << i;
        }
    }
}

TEST_F(AnimatorTest, AnEventAtTheEndOfAHeldClipFiresOnce) {
    auto controller = std::make_shared<AnimatorController>("Hold");
    auto shot = Hold("Shot", 0.5f, false, 10.0f);
    shot->AddEvent("End", 0.5f);
    controller->AddState("Shot", shot);
    Use(controller);
    // Six times the clip's length, so an event repeated while the last pose is held would show in
    // the count.
    GameSeconds(3.0);
    EXPECT_EQ(Count("End"), 1);
}

TEST_F(AnimatorTest, ATriggerSetDuringAClipIsConsumedOnce) {
    auto controller = std::make_shared<AnimatorController>("Exit");
    controller->AddTrigger("Go");
    controller->AddTrigger("Back");
    int shot = controller->AddState("Shot", Hold("Shot", 0.8f, false, 10.0f));
    int next = controller->AddState("Next", Hold("Next", 1.0f, true, 20.0f));
    // Both the trigger and the exit time are needed. With a fade of 0 the state changes within one
    // frame.
    controller->AddTransition(shot, next, 0.0f).When(Condition::If("Go")).AtExitTime(1.0f);
    controller->AddTransition(next, shot, 0.0f).When(Condition::If("Back"));
    Use(controller);

    GameSeconds(0.3);
    // Set at 0.3 seconds, the trigger must wait for the exit at 0.8. The checks at 0.6 find it
    // still pending, and those at 0.9 find it spent and the state changed.
    animator->SetTrigger("Go");
    GameSeconds(0.3);
    EXPECT_TRUE(animator->IsInState("Shot")); // waits for its exit time
    EXPECT_TRUE(animator->GetBool("Go"));
    GameSeconds(0.3);
    EXPECT_TRUE(animator->IsInState("Next"));
    EXPECT_FALSE(animator->GetBool("Go"));

    animator->SetTrigger("Back");
    // Long enough for Shot to pass its exit time a second time. With Go already spent, it holds
    // there.
    GameSeconds(2.0);
    EXPECT_TRUE(animator->IsInState("Shot")); // nothing left to take it to Next again
}

TEST_F(AnimatorTest, ATriggerTowardThePlayingStateIsSpentWithoutRestarting) {
    Use(ServeController());
    GameSeconds(0.5);
    // About 0.25, half a second into a two-second clip. A restart would put it back near zero, so
    // a larger value one frame later shows that Idle ran on.
    float before = animator->NormalizedTime();
    animator->SetTrigger("Idle");
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_GT(animator->NormalizedTime(), before);
    EXPECT_FALSE(animator->GetBool("Idle"));

    // Had it waited, the spent trigger would cut this serve short.
    animator->SetTrigger("Serve");
    GameSeconds(1.0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Spawn", "Strike", "Finished"}));
}

TEST_F(AnimatorTest, ARestartingTriggerPlaysTheClipAgainFromItsStart) {
    Use(ServeController());
    animator->SetTrigger("Serve");
    // Past Spawn at 0.15 but before Strike at 0.45, so the cut serve leaves one Spawn and nothing
    // else in the journal.
    GameSeconds(0.3);
    animator->SetTrigger("Serve");
    // Covers the second serve of 0.8 seconds and the 0.1 second fade back to Idle.
    GameSeconds(1.2);
    EXPECT_EQ(Count("Spawn"), 2);
    EXPECT_EQ(Count("Finished"), 1); // the first serve was cut before its end
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, ACrossFadeBlendsFromOnePoseToTheOther) {
    auto controller = std::make_shared<AnimatorController>("Fade");
    controller->AddTrigger("Go");
    controller->AddTrigger("Other");
    int a = controller->AddState("A", Hold("A", 1.0f, true, 0.0f));
    int b = controller->AddState("B", Hold("B", 1.0f, true, 90.0f));
    int c = controller->AddState("C", Hold("C", 1.0f, true, 0.0f));
    controller->AddTransition(a, b, 0.2f).When(Condition::If("Go"));
    controller->AddTransition(AnimatorController::AnyState, c, 0.2f).When(Condition::If("Other"));
    Use(controller);
    Frames(2);
    EXPECT_NEAR(ArmDegrees(), 0.0f, 1e-3f);

    animator->SetTrigger("Go");
    GameSeconds(0.1);
    EXPECT_TRUE(animator->IsInTransition());
    // Six of the fade's twelve frames have passed, so the arm is near half of 90 degrees.
    EXPECT_NEAR(ArmDegrees(), 45.0f, 6.0f);

    // Interrupted halfway: the new fade starts from what was shown, without a jump.
    float shown = ArmDegrees();
    animator->SetTrigger("Other");
    Frames(1);
    // Fading from about 45 degrees to 0 in twelve frames moves the arm less than 4 degrees a
    // frame. A jump to the full pose of B or C would be off by about 45.
    EXPECT_NEAR(ArmDegrees(), shown, 6.0f);
    GameSeconds(0.3);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(ArmDegrees(), 0.0f, 1e-3f);
}

TEST_F(AnimatorTest, ASpeedParameterScalesTheStateAndItsEvents) {
    for (float multiplier : {1.0f, 3.0f}) {
        SCOPED_TRACE(multiplier);
        auto controller = std::make_shared<AnimatorController>("Swing");
        controller->AddFloat("hitMultiplier", 1.0f);
        auto swing = Hold("Swing", 1.5f, false, 0.0f);
        swing->AddEvent("Strike", 0.54f);
        swing->AddEvent("End", 1.5f);
        int state = controller->AddState("Swing", swing);
        controller->SetSpeedParameter(state, "hitMultiplier");
        Use(controller);
        // Set after Use, because the parameter comes with the controller just handed over; until
        // then it has no place in the animator.
        animator->SetFloat("hitMultiplier", multiplier);
        fired.clear();
        double start = engine.time.time;
        // Enough for both rounds: End is due at 1.5 seconds with multiplier 1 and at 0.5 with
        // multiplier 3, where Strike comes at 0.18.
        GameSeconds(2.0);
        // An assertion that stops the test, since the lines below index the first two events.
        ASSERT_EQ(Names(), (std::vector<std::string>{"Strike", "End"}));
        EXPECT_NEAR(fired[0].time - start, 0.54 / multiplier, FrameSeconds);
        EXPECT_NEAR(fired[1].time - start, 1.5 / multiplier, FrameSeconds);
    }
}

TEST_F(AnimatorTest, ABlendedStateWeighsTheTwoNearestClips) {
    auto controller = std::make_shared<AnimatorController>("Blend");
    controller->AddFloat("Mix");
    // The clips are listed with thresholds 0, 1 and 0.5, so finding the two neighbours of a value
    // can't rely on the order given.
    controller->AddBlendState("Mixed", "Mix",
                              {{Hold("Low", 1.0f, true, 0.0f), 0.0f},
                               {Hold("High", 1.0f, true, 100.0f), 1.0f},
                               {Hold("Mid", 1.0f, true, 40.0f), 0.5f}});
    Use(controller);
    // 0.25 lies midway between Low at 0 and Mid at 0.5, giving 20 degrees; 0.75 lies midway
    // between 40 and 100, giving 70. Values outside the thresholds, -1 and 2, take the nearest end
    // clip alone.
    const std::pair<float, float> cases[] = {
        {0.25f, 20.0f}, {0.5f, 40.0f}, {0.75f, 70.0f}, {-1.0f, 0.0f}, {2.0f, 100.0f}};
    for (auto [mix, degrees] : cases) {
        SCOPED_TRACE(mix);
        animator->SetFloat("Mix", mix);
        Frames(1);
        EXPECT_NEAR(ArmDegrees(), degrees, 0.5f);
    }
}

TEST_F(AnimatorTest, ParameterMistakesWarnAndChangeNothing) {
    Use(ServeController());
    LogCapture log;
    // No parameter has this name, while the next call uses a name that exists but belongs to a
    // trigger, not a bool. Each mistake costs one warning.
    animator->SetTrigger("Serv");
    animator->SetBool("Serve", true);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_FALSE(animator->GetBool("Serve"));
    // A serve lasts 0.8 seconds, so one started by mistake would still be playing at the check.
    GameSeconds(0.5);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, AnAnimatorEnabledAgainStartsAfresh) {
    auto controller = ServeController();
    controller->AddFloat("Level", 0.5f);
    Use(controller);
    // Moves the parameter, and the next line the state, away from their starting values so that a
    // reset can be seen.
    animator->SetFloat("Level", 2.0f);
    animator->Play("Serve", 0.5f);
    model.SetActive(false);
    Frames(1);
    model.SetActive(true);
    // No frame runs after the model is made active, so the reset must already be done by the time
    // SetActive returns.
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Level"), 0.5f);
}

// Receives its animator's one event by name and destroys the other model.
class Destroyer final : public Component {
public:
    Object* victim = nullptr;
    Animator* other = nullptr;
    // Stays negative if the event never arrives, which then fails the check for at least 0.1.
    float otherTimeSeen = -1.0f;
    void Strike() {
        // Read before the object that owns this animator is destroyed. The clip lasts one second,
        // so normalized time equals seconds here.
        otherTimeSeen = other->NormalizedTime();
        GetObject().GetScene().Destroy(*victim);
    }
};
// Maps the event's name to the member function called on the receiver.
const AnimationEventTable<Destroyer> DestroyerEvents{{"Strike", &Destroyer::Strike}};

TEST_F(AnimatorTest, EventsReachTheirReceiversAfterEveryAnimatorHasAdvanced) {
    auto controller = std::make_shared<AnimatorController>("Strike");
    auto clip = Hold("Strike", 1.0f, false, 0.0f);
    clip->AddEvent("Strike", 0.1f);
    controller->AddState("Strike", clip);
    // Two animators share this controller, so it is finished once here and not through Use.
    controller->Finish();

    Object& second = Make("Second");
    Object& bone = Make("Arm", &second);
    second.AddComponent<Skeleton>().AddBone(bone);
    auto& secondAnimator = second.AddComponent<Animator>();
    secondAnimator.SetController(controller);
    // The last argument ties the listener to the second model: once that object is gone, its
    // queued events are dropped and not delivered.
    secondAnimator.SetEventListener(this, &AnimatorTest::Record, second.GetRef());

    animator->SetController(controller);
    auto& destroyer = model.AddComponent<Destroyer>();
    destroyer.victim = &second;
    destroyer.other = &secondAnimator;
    // From here the first animator's event goes to the destroyer and not to the journal, as the
    // count of zero below requires.
    animator->SetEventReceiver(destroyer, DestroyerEvents);

    GameSeconds(0.5);
    // The second animator had already passed the event's time when the first one's was handed out;
    // its own event, queued in the same pass, was dropped with its destroyed receiver.
    EXPECT_GE(destroyer.otherTimeSeen, 0.1f);
    EXPECT_EQ(Count("Strike"), 0);
    EXPECT_EQ(engine.System<AnimationSystem>().PendingEventCount(), 0u);
}

TEST_F(AnimatorTest, AHeldRotationChangesWhenItsKeyDoes) {
    auto controller = std::make_shared<AnimatorController>("Steps");
    auto steps = std::make_shared<AnimationClip>("Steps", 1.0f, true);
    // Each key's value is held until the next key, with no angles in between.
    steps->interpolation = ClipInterpolation::Step;
    steps->Rotation("Arm").Key(0.0f, {0.0f, 0.0f, 0.0f}).Key(0.5f, {90.0f, 0.0f, 0.0f});
    controller->AddState("Steps", steps);
    auto other = std::make_shared<AnimatorController>("Other");
    other->AddState("Other", Hold("Other", 1.0f, true, 45.0f));
    other->Finish();
    Use(controller);
    // The checks fall at 0.2, 0.4, 0.6, 0.8 and 1.1 seconds. The key at 0.5 splits the first four
    // into 0 and 90 degrees, and the last lies 0.1 into the next loop, back at 0.
    for (auto [seconds, degrees] :
         {std::pair{0.2, 0.0f}, {0.2, 0.0f}, {0.2, 90.0f}, {0.2, 90.0f}, {0.3, 0.0f}}) {
        GameSeconds(seconds);
        EXPECT_NEAR(ArmDegrees(), degrees, 1e-3f) << "at " << engine.time.time;
    }
    // The same bone is now driven by a different clip, whose pose must show in the very next
    // frame.
    animator->SetController(other);
    Frames(1);
    EXPECT_NEAR(ArmDegrees(), 45.0f, 1e-3f) << "another controller's clip";
}

TEST_F(AnimatorTest, AnAttachmentFollowsItsBone) {
    Object& hat = Make("Hat", &model);
    hat.SetLocalPosition({0.0f, 0.3f, 0.0f});
    arm.SetLocalPosition({0.0f, 0.1f, 0.0f});
    // Attach takes the offset as it is at this moment, so both positions have to be set first.
    skeleton->Attach(hat, 0);
    auto controller = std::make_shared<AnimatorController>("Tilt");
    controller->AddState("Tilt", Hold("Tilt", 1.0f, true, 90.0f));
    Use(controller);
    Frames(1);
    // The hat stood 0.2 above the bone; the bone turned +90 about x, so it now stands 0.2 along +z.
    Vec3 offset = hat.GetPosition() - arm.GetPosition();
    EXPECT_NEAR(offset.x, 0.0f, 1e-4f);
    EXPECT_NEAR(offset.y, 0.0f, 1e-4f);
    EXPECT_NEAR(offset.z, 0.2f, 1e-4f);
}

} // namespace
