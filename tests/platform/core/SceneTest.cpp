/*
 * Tests the scene's lifetime rules: when components are created, enabled, given frames, disabled
 * and freed. Most tests attach HookRecorder components that append "label:hook" lines to one
 * shared journal, run whole frames through the fixture, then compare the journal with the expected
 * order. Hooks from adding or enabling are logged at once outside a build, while destruction and
 * scene loads wait for the end of a frame, so a test must run Frames before it checks those. Small
 * local components take over where a hook has to act rather than just record.
 */
#include "platform/core/LogCapture.h"
#include "support/EngineFixture.h"
#include "support/HookRecorder.h"

#include <algorithm>
#include <stdexcept>

using namespace Platform;
using Support::HookRecorder;

namespace {

class SceneTest : public Support::EngineFixture {
protected:
    std::vector<std::string> journal;

    // The hooks of one label, in order.
    std::vector<std::string> Of(const std::string& label) const {
        std::vector<std::string> out;
        for (const std::string& line : journal) {
            // Searching from position 0 makes this a prefix test. The colon keeps label "a" from
            // also matching "audio:create"; "level1:create" asked for as "level1" yields "create".
            if (line.rfind(label + ":", 0) == 0) {
                out.push_back(line.substr(label.size() + 1));
            }
        }
        return out;
    }
};

TEST_F(SceneTest, ABuildCreatesInExecutionOrderThenAddOrder) {
    GetScene().Build([&] {
        Object& a = Make("a");
        // Execution order 100 outranks add order: the controller is added first yet is created
        // last. The others share the default order and so keep the order they were added in.
        a.AddComponent<HookRecorder>(journal, "controller", 100);
        a.AddComponent<HookRecorder>(journal, "first");
        Make("b").AddComponent<HookRecorder>(journal, "second");
        // Nothing runs while the build is open.
        EXPECT_TRUE(journal.empty());
    });
    // Creation and enabling are paired for each component; the scene does not create all of them
    // before it enables the first.
    EXPECT_EQ(journal, (std::vector<std::string>{"first:create", "first:enable", "second:create",
                                                 "second:enable", "controller:create", "controller:enable"}));
}

TEST_F(SceneTest, FrameHooksRunInTheirPhasesAndFirstFrameComesOnce) {
    Make("a").AddComponent<HookRecorder>(journal, "a");
    // Outside a build, create and enable have already run by now; clearing leaves only frame hooks
    // to compare.
    journal.clear();
    // One fixed step per frame: the step is as long as the frames that Frames runs.
    engine.time.fixedDeltaTime = 1.0f / 60.0f;
    Frames(2);
    EXPECT_EQ(Of("a"),
              (std::vector<std::string>{"first", "fixed", "frame", "late", "fixed", "frame", "late"}));
}

TEST_F(SceneTest, InactiveComponentsWaitForTheirFirstFrame) {
    engine.time.fixedDeltaTime = 10.0f; // no fixed steps in these frames
    Object& a = Make("a");
    a.SetActive(false);
    a.AddComponent<HookRecorder>(journal, "a");
    Frames(1);
    EXPECT_EQ(Of("a"), (std::vector<std::string>{"create"}));
    a.SetActive(true);
    Frames(1);
    EXPECT_EQ(Of("a"), (std::vector<std::string>{"create", "enable", "first", "frame", "late"}));
}

TEST_F(SceneTest, DestroyWaitsForTheEndOfTheFrame) {
    Object& doomed = Make("doomed");
    Object& child = Make("child", &doomed);
    child.AddComponent<HookRecorder>(journal, "child");
    // The ref can be asked about after the object is freed, where the plain reference would
    // dangle.
    ObjectRef childRef = child.GetRef();
    size_t before = GetScene().ObjectCount();

    GetScene().Destroy(doomed);
    // Destroying the parent marks the child at once too, though only the sweep takes both objects
    // out of the count.
    EXPECT_TRUE(child.IsDestroyed());
    EXPECT_TRUE(GetScene().IsAlive(childRef)) << "still there until the sweep";
    Frames(1);
    EXPECT_FALSE(GetScene().IsAlive(childRef));
    EXPECT_EQ(GetScene().ObjectCount(), before - 2);
    // A destroyed component gets its disable hook and no more frames.
    EXPECT_EQ(Of("child"), (std::vector<std::string>{"create", "enable", "disable"}));
}

TEST_F(SceneTest, ARemovedComponentStopsAtOnceAndGoesAtTheEndOfTheFrame) {
    Object& object = Make("object");
    auto& removed = object.AddComponent<HookRecorder>(journal, "removed");
    object.AddComponent<HookRecorder>(journal, "kept");
    Frames(1);
    journal.clear();

    object.RemoveComponent(removed);
    // The reference stays valid only until the sweep in the next Frames call, so it is not read
    // after that.
    EXPECT_FALSE(removed.IsActiveAndEnabled());
    EXPECT_EQ(object.Components().size(), 2u) << "still there until the sweep";
    Frames(1);
    EXPECT_EQ(object.Components().size(), 1u);
    EXPECT_EQ(object.GetComponent<HookRecorder>(), object.Components().front().get());
    EXPECT_EQ(Of("removed"), (std::vector<std::string>{"disable"}));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "kept:frame"), journal.end()) << "the other runs on";
}

TEST_F(SceneTest, DestroyedChildrenGoBeforeTheirParents) {
    // A component that reads its parent's pose as it goes, as a body leaving the world does.
    struct ReadsParent final : Component {
        // The walk to the parent happens inside the destructor, so the parent must still be
        // allocated when its child is freed.
        ~ReadsParent() override { lastSeen = GetObject().GetParent()->GetPosition(); }
        Vec3 lastSeen{0.0f};
    };
    Object& parent = Make("parent");
    parent.SetLocalPosition({1, 2, 3});
    Make("child", &parent).AddComponent<ReadsParent>();
    GetScene().Destroy(parent);
    Frames(1); // under the address sanitizer, freeing the parent first would be a use after free
    EXPECT_EQ(GetScene().Find("child"), nullptr);
}

TEST_F(SceneTest, AThrowingCreationHookLeavesTheSceneUsable) {
    struct Refuses final : Component {
        // Creation hooks of a build run as it closes, so the exception leaves through Build
        // itself.
        void OnCreate() override { throw std::out_of_range("refused"); }
    };
    EXPECT_THROW(GetScene().Build([&] { Make("bad").AddComponent<Refuses>(); }), std::out_of_range);
    // Were the building flag left set by the exception, the next component's hooks would be held
    // back and the journal below would stay empty.
    EXPECT_FALSE(GetScene().IsBuilding());
    Make("after").AddComponent<HookRecorder>(journal, "after");
    EXPECT_EQ(Of("after"), (std::vector<std::string>{"create", "enable"})) << "runs at once, not held back";
}

TEST_F(SceneTest, ReloadKeepsPersistentObjectsAndRebuilds) {
    int builds = 0;
    engine.RegisterScene("Game", [&](Engine& e) {
        ++builds;
        e.GetScene().CreateObject("level").AddComponent<HookRecorder>(journal,
                                                                      "level" + std::to_string(builds));
    });
    ASSERT_TRUE(engine.LoadSceneNow("Game"));
    Object& keeper = Make("audio");
    keeper.SetPersistent(true);
    keeper.AddComponent<HookRecorder>(journal, "audio");
    Frames(1);

    ASSERT_TRUE(engine.LoadScene("Game"));
    EXPECT_EQ(builds, 1) << "a load takes effect at the end of the frame";
    Frames(1);
    EXPECT_EQ(builds, 2);
    // The same address, not just the same name: a persistent object is carried over, not made
    // again.
    EXPECT_EQ(GetScene().Find("audio"), &keeper);
    EXPECT_EQ(Of("level1").back(), "disable");
    EXPECT_EQ(Of("level2"), (std::vector<std::string>{"create", "enable"}));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "audio:disable"), 0);

    LogCapture log;
    // An unknown name is refused at the call, with an error in the log, rather than at the end of
    // the frame.
    EXPECT_FALSE(engine.LoadScene("Nowhere"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no scene named Nowhere"));
}

TEST_F(SceneTest, ApplicationEventsReachEveryActiveComponent) {
    Make("a").AddComponent<HookRecorder>(journal, "a");
    Object& off = Make("off");
    off.AddComponent<HookRecorder>(journal, "off");
    off.SetActive(false);
    journal.clear();

    engine.Pause(true);
    engine.Pause(true); // a repeat is not a second event
    engine.Pause(false);
    engine.Quit();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:pause", "a:resume", "a:quit"}));
}

TEST_F(SceneTest, ComponentsAddedDuringAFrameStartOnTheNext) {
    struct Spawner final : Component {
        // Filled in after AddComponent returns, which is early enough because OnFrame runs no
        // sooner than the first Frames call.
        std::vector<std::string>* journal;
        bool done = false;
        void OnFrame() override {
            if (!done) {
                done = true;
                GetObject().GetScene().CreateObject("late").AddComponent<HookRecorder>(*journal, "late");
            }
        }
    };
    engine.time.fixedDeltaTime = 10.0f;
    Make("spawner").AddComponent<Spawner>().journal = &journal;
    Frames(1);
    // The new component is created and enabled within the spawning frame but gets no part of it,
    // not even the late phase that was still to come.
    EXPECT_EQ(Of("late"), (std::vector<std::string>{"create", "enable"}));
    Frames(1);
    EXPECT_EQ(Of("late"), (std::vector<std::string>{"create", "enable", "first", "frame", "late"}));
}

// Frame hooks of every label, in the order they ran.
std::vector<std::string> FrameCalls(const std::vector<std::string>& journal) {
    std::vector<std::string> out;
    for (const std::string& line : journal) {
        if (line.ends_with(":frame")) {
            out.push_back(line.substr(0, line.size() - 6));
        }
    }
    return out;
}

// Wakes its two neighbours in its own OnFrame: the one behind it in the order and the one ahead.
struct Waker final : Component {
    Component* behind = nullptr;
    Component* ahead = nullptr;
    // True means disarmed. The test holds it true while the three components start, then clears it
    // for the one frame in which the waking should happen.
    bool woke = false;
    int frames = 0;
    void OnFrame() override {
        ++frames;
        if (!woke) {
            woke = true;
            behind->SetEnabled(true);
            ahead->SetEnabled(true);
        }
    }
};

TEST_F(SceneTest, AComponentWokenInAPhaseRunsThereOnlyWhenAheadOfTheWalk) {
    engine.time.fixedDeltaTime = 10.0f;
    auto& behind = Make("behind").AddComponent<HookRecorder>(journal, "behind");
    auto& waker = Make("waker").AddComponent<Waker>();
    auto& ahead = Make("ahead").AddComponent<HookRecorder>(journal, "ahead");
    waker.behind = &behind;
    waker.ahead = &ahead;
    waker.woke = true;
    Frames(1); // all three start
    behind.SetEnabled(false);
    ahead.SetEnabled(false);
    Frames(1);
    journal.clear();
    waker.woke = false;
    waker.frames = 0;
    Frames(1);
    // The walk had already passed the first neighbour when it was enabled, so that one waits a
    // frame; the other was still to come and runs in this one.
    EXPECT_EQ(FrameCalls(journal), (std::vector<std::string>{"ahead"}));
    EXPECT_EQ(waker.frames, 1) << "the waker itself runs once";
    journal.clear();
    Frames(1);
    EXPECT_EQ(FrameCalls(journal), (std::vector<std::string>{"behind", "ahead"}));
}

TEST_F(SceneTest, AComponentBackFromSleepKeepsItsPlaceInTheOrder) {
    engine.time.fixedDeltaTime = 10.0f;
    Object& a = Make("a");
    auto& first = a.AddComponent<HookRecorder>(journal, "a");
    Make("b").AddComponent<HookRecorder>(journal, "b");
    Object& c = Make("c");
    c.AddComponent<HookRecorder>(journal, "c");
    Frames(1);
    first.SetEnabled(false);
    c.SetActive(false);
    Frames(1);
    // Woken in reverse, one through its object and the other through its own switch. Appending
    // woken components at the end would give b, c, a.
    c.SetActive(true);
    first.SetEnabled(true);
    journal.clear();
    Frames(1);
    EXPECT_EQ(FrameCalls(journal), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(SceneTest, AComponentWithOnlySomeFrameHooksKeepsThoseEveryFrame) {
    struct LateOnly final : Component {
        int late = 0;
        void OnLateFrame() override { ++late; }
    };
    struct FixedOnly final : Component {
        int fixed = 0;
        void OnFixedStep() override { ++fixed; }
    };
    engine.time.fixedDeltaTime = 1.0f / 60.0f;
    Object& object = Make("a");
    auto& late = object.AddComponent<LateOnly>();
    auto& fixed = object.AddComponent<FixedOnly>();
    Frames(3);
    object.SetActive(false);
    Frames(1);
    object.SetActive(true);
    Frames(2);
    // Three frames, one asleep, then two more: 3 + 2 = 5. The slept frame is not made up later,
    // and one fixed step per frame gives the same count.
    EXPECT_EQ(late.late, 5);
    EXPECT_EQ(fixed.fixed, 5);
}

TEST_F(SceneTest, AComponentWokenByAFirstFrameHookStartsOnTheNextFrame) {
    struct Activator final : Component {
        Object* target = nullptr;
        void OnFirstFrame() override { target->SetActive(true); }
    };
    engine.time.fixedDeltaTime = 10.0f;
    Object& sleeper = Make("sleeper");
    sleeper.SetActive(false);
    sleeper.AddComponent<HookRecorder>(journal, "sleeper");
    Frames(1);
    // Waiting ahead of the activator in the first-frame queue, so the walk has passed it.
    Make("activator").AddComponent<Activator>().target = &sleeper;
    Frames(1);
    // The enable hook runs at once, inside the activator's first-frame hook; the sleeper's own
    // first frame is left for the next walk.
    EXPECT_EQ(Of("sleeper"), (std::vector<std::string>{"create", "enable"}));
    Frames(1);
    EXPECT_EQ(Of("sleeper"), (std::vector<std::string>{"create", "enable", "first", "frame", "late"}));
}

// As a pooled piece does: every enable after the first asks for a first frame again.
TEST_F(SceneTest, AComponentAskingForItsFirstFrameAgainGetsItOnceOnTheNextFrame) {
    struct Restarter final : Component {
        explicit Restarter(std::vector<std::string>& notes) : journal(&notes) {}
        std::vector<std::string>* journal;
        void OnEnable() override {
            journal->push_back("enable");
            // On the very first enable a first frame is already due, so the request adds none: the
            // journal shows one "first".
            RunFirstFrameAgain();
        }
        void OnFirstFrame() override { journal->push_back("first"); }
    };
    Object& piece = Make("piece");
    piece.AddComponent<Restarter>(journal);
    Frames(2);
    ASSERT_EQ(journal, (std::vector<std::string>{"enable", "first"}));

    piece.SetActive(false);
    piece.SetActive(true);
    EXPECT_EQ(journal.back(), "enable") << "not at once";
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"enable", "first", "enable", "first"}));

    // Gone again before that frame: it waits while inactive, and a second ask changes nothing.
    piece.SetActive(false);
    // This enable asks for a first frame that the next line keeps from coming; the enable further
    // down asks while that request still waits. Two asks, one "first" at the end.
    piece.SetActive(true);
    piece.SetActive(false);
    Frames(2);
    EXPECT_EQ(journal.back(), "enable");
    piece.SetActive(true);
    Frames(2);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"enable", "first", "enable", "first", "enable", "enable", "first"}));
}

} // namespace
