/*
 * Steps an engine frame by frame and checks the order of the phases within a frame, how a pause is
 * passed on, and how fixed steps follow the clock. For the order, a system and a component write
 * phase names into one shared journal through plain pointers, which a test sets before it runs the
 * first frame. The timing tests instead step an engine with chosen frame lengths and read its time
 * counters afterwards.
 */
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

class EngineTest : public Support::EngineFixture {};

// Writes which phase ran, from a component and from a system, into one journal.
struct PhaseJournal {
    std::vector<std::string> lines;
};

struct PhaseSystem final : EngineSystem {
    static constexpr SystemOrder Order = SystemOrder::Game;
    explicit PhaseSystem(Engine&) {}
    PhaseJournal* journal = nullptr;
    void Note(const char* phase) {
        // The system stays mute until a test hands it a journal. PhaseComponent has no such check,
        // so its journal must be set before the first frame.
        if (journal) {
            journal->lines.push_back(phase);
        }
    }
    void OnInput() override { Note("input"); }
    void OnPhysicsStep(float) override { Note("physics"); }
    void OnDispatchContacts() override { Note("contacts"); }
    void OnAnimate(float) override { Note("animate"); }
    void OnConstrain() override { Note("constrain"); }
    void OnRender() override { Note("render"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }
};

struct PhaseComponent final : Component {
    PhaseJournal* journal = nullptr;
    void OnFirstFrame() override { journal->lines.push_back("first"); }
    void OnFixedStep() override { journal->lines.push_back("fixed"); }
    void OnFrame() override {
        journal->lines.push_back("frame");
        // A delay of 0 does not mean at once: the call waits until OnFrame has returned and the
        // animate phase is over, then still runs in the same frame, ahead of the late phase.
        Invoke<&PhaseComponent::Called>(0.0f);
    }
    void OnLateFrame() override { journal->lines.push_back("late"); }
    void Called() { journal->lines.push_back("call"); }
};

TEST_F(EngineTest, AFrameRunsItsPhasesInTheirOrder) {
    PhaseJournal journal;
    engine.System<PhaseSystem>().journal = &journal;
    Make("c").AddComponent<PhaseComponent>().journal = &journal;
    // Makes the fixed step as long as a frame, so one frame holds exactly one step. With a longer
    // step, a frame could pass without fixed, physics and contacts.
    engine.time.fixedDeltaTime = 1.0f / 60.0f;
    Frames(1);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"input", "first", "fixed", "physics", "contacts", "frame", "animate",
                                        "call", "late", "constrain", "render"}));
}

TEST_F(EngineTest, TheApplicationsPauseReachesTheSystemsOncePerChange) {
    PhaseJournal journal;
    engine.System<PhaseSystem>().journal = &journal;
    engine.Pause(true);
    // Repeats the state already set, so nothing is passed on. No frame runs in this test: systems
    // hear of a change inside the Pause call.
    engine.Pause(true);
    engine.Pause(false);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(EngineTest, FixedStepsFollowScaledTime) {
    struct Case {
        float timeScale;
        float fixedDeltaTime;
        int frames;
        uint64_t expectedSteps;
    };
    // At 60 Hz: one second is 50 steps of 0.02; at a scale of 0.4 only 20 of them.
    const Case cases[] = {
        {1.0f, 0.02f, 60, 50}, {0.4f, 0.02f, 60, 20}, {0.4f, 0.008f, 60, 50}, {0.0f, 0.02f, 60, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        // A new engine for each case, so that the step count and both clocks start from zero.
        Engine fresh;
        fresh.time.timeScale = c.timeScale;
        fresh.time.fixedDeltaTime = c.fixedDeltaTime;
        for (int i = 0; i < c.frames; ++i) {
            fresh.Step(1.0f / 60.0f);
        }
        // Steps are scaled seconds divided by the step length: at a scale of 0.4, 0.4 / 0.02 = 20
        // and 0.4 / 0.008 = 50. At scale 0 no step runs, while the unscaled clock still reaches
        // one second.
        EXPECT_EQ(fresh.time.fixedStepCount, c.expectedSteps);
        EXPECT_NEAR(fresh.time.time, c.timeScale * 1.0, 1e-4);
        EXPECT_NEAR(fresh.time.unscaledTime, 1.0, 1e-4);
    }
}

TEST_F(EngineTest, AChangedFixedStepTakesEffectAtTheNextStep) {
    struct Changer final : Component {
        std::vector<double> stepTimes;
        void OnFixedStep() override {
            stepTimes.push_back(GetTime().fixedTime);
            // Changes the length from within the second step, so the gap between the first two
            // steps is still the old 0.02 and the gap to the third is already 0.005.
            if (stepTimes.size() == 2) {
                GetTime().fixedDeltaTime = 0.005f;
            }
        }
    };
    auto& changer = Make("changer").AddComponent<Changer>();
    Frames(4);
    ASSERT_GE(changer.stepTimes.size(), 3u);
    EXPECT_NEAR(changer.stepTimes[1] - changer.stepTimes[0], 0.02, 1e-6);
    EXPECT_NEAR(changer.stepTimes[2] - changer.stepTimes[1], 0.005, 1e-6);
}

TEST_F(EngineTest, ALongStallIsCappedNotReplayed) {
    // Uncapped, five seconds would mean 250 steps of 0.02 in a single frame. The excess is dropped
    // from the game clock as well, so it is not made up later.
    engine.Step(5.0f);
    EXPECT_NEAR(engine.time.time, Time::MaximumDeltaTime, 1e-6);
    EXPECT_LE(engine.time.fixedStepCount, 17u);
}

} // namespace
