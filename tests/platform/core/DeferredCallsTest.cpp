/*
 * Tests calls that components put off with Invoke: their order, their delays under a time scale,
 * cancelling, and what becomes of them when the target goes away. Recorders write lines such as
 * "a:ping" into the fixture's one journal. A test schedules calls, moves the engine on with
 * Seconds or Frames, then reads the journal or the count of pending calls.
 */
#include "support/EngineFixture.h"
#include "support/HookRecorder.h"

using namespace Platform;
using Support::HookRecorder;

namespace {

class DeferredCallsTest : public Support::EngineFixture {
protected:
    std::vector<std::string> journal;
    // Clears the journal after adding the component, so lines written during creation don't count.
    // That also drops lines of earlier recorders, so make the recorders before running anything to
    // be measured.
    HookRecorder& Recorder(const std::string& label) {
        auto& recorder = Make(label).AddComponent<HookRecorder>(journal, label);
        journal.clear();
        return recorder;
    }
};

TEST_F(DeferredCallsTest, CallsDueTogetherRunInSchedulingOrder) {
    HookRecorder& a = Recorder("a");
    HookRecorder& b = Recorder("b");
    // Scheduled in the order a.pong, b.ping, a.ping, all due at 0.25 s.
    a.Invoke<&HookRecorder::Pong>(0.25f);
    b.Invoke<&HookRecorder::Ping>(0.25f);
    a.Invoke<&HookRecorder::Ping>(0.25f);
    // Scheduled last but due first, so it must lead: due time decides before scheduling order
    // does.
    b.Invoke<&HookRecorder::Pong>(0.1f);
    Seconds(0.5);
    std::vector<std::string> calls;
    // Keeps the ping and pong lines, since the recorder may log other hooks too.
    for (const std::string& line : journal) {
        if (line.find("ping") != std::string::npos || line.find("pong") != std::string::npos) {
            calls.push_back(line);
        }
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"b:pong", "a:pong", "b:ping", "a:ping"}));
}

TEST_F(DeferredCallsTest, DelaysRunInScaledTime) {
    struct Case {
        float timeScale;
        double realSecondsBeforeDue; // still pending just before
        double realSecondsAfterDue;  // fired by then
    };
    // A 1 s delay is due after 1 / timeScale real seconds: 2.5 at a scale of 0.4 and 0.5 at a
    // scale of 2.
    const Case cases[] = {{1.0f, 0.9, 1.05}, {0.4f, 2.45, 2.55}, {2.0f, 0.45, 0.55}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        Support::EngineFixture::engine.time.timeScale = c.timeScale;
        HookRecorder& recorder = Recorder("r");
        recorder.Invoke<&HookRecorder::Ping>(1.0f);
        Seconds(c.realSecondsBeforeDue);
        EXPECT_TRUE(recorder.IsInvoking<&HookRecorder::Ping>());
        Seconds(c.realSecondsAfterDue - c.realSecondsBeforeDue);
        EXPECT_FALSE(recorder.IsInvoking<&HookRecorder::Ping>());
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "r:ping"), 1);
        GetScene().Destroy(recorder.GetObject());
    }
}

TEST_F(DeferredCallsTest, CancellingByNameLeavesOtherOperationsAndObjects) {
    HookRecorder& a = Recorder("a");
    HookRecorder& b = Recorder("b");
    a.Invoke<&HookRecorder::Ping>(0.1f);
    // Two pings with different due times, so that one cancel has to remove both.
    a.Invoke<&HookRecorder::Ping>(0.2f);
    a.Invoke<&HookRecorder::Pong>(0.1f);
    b.Invoke<&HookRecorder::Ping>(0.1f);
    a.CancelInvoke<&HookRecorder::Ping>();
    EXPECT_FALSE(a.IsInvoking<&HookRecorder::Ping>());
    // Of four calls, a's two pings are gone; a's pong and b's ping remain.
    EXPECT_EQ(engine.Calls().PendingCount(), 2u);
    Seconds(0.5);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:ping"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:pong"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b:ping"), 1);
}

TEST_F(DeferredCallsTest, CallsOfDestroyedOrRecycledObjectsAreSkipped) {
    HookRecorder& gone = Recorder("gone");
    HookRecorder& recycled = Recorder("recycled");
    gone.Invoke<&HookRecorder::Ping>(0.2f);
    recycled.Invoke<&HookRecorder::Ping>(0.2f);
    GetScene().Destroy(gone.GetObject());
    GetScene().Renew(recycled.GetObject());
    Seconds(0.5);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "gone:ping"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "recycled:ping"), 0);
    // Skipped calls must leave the queue as well, not wait in it.
    EXPECT_EQ(engine.Calls().PendingCount(), 0u);
}

TEST_F(DeferredCallsTest, ACallScheduledWhileRunningWaitsForTheNextRun) {
    struct Again final : Component {
        int runs = 0;
        void Run() {
            // Reschedules itself with no delay. If the same run served the new call, it would
            // never finish; waiting gives one run a frame, so 3 after three frames.
            ++runs;
            Invoke<&Again::Run>(0.0f);
        }
    };
    auto& again = Make("again").AddComponent<Again>();
    again.Invoke<&Again::Run>(0.0f);
    Frames(3);
    EXPECT_EQ(again.runs, 3);
}

} // namespace
