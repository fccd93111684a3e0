// Named input actions: bound to an operation and to the controls that trigger it, quiet once their
// owner is gone.

#include "platform/services/InputActions.h"

#include "support/EngineFixture.h"
#include "support/HookRecorder.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace Platform;
using Support::HookRecorder;

namespace {

// Recorders made here share one journal, and the tests judge what ran by counting its entries. The
// base class builds the engine before these members, so actions can be bound to it in its
// initializer.
class InputActionsTest : public Support::EngineFixture {
protected:
    HookRecorder& Recorder(std::string label) {
        return Make(label).AddComponent<HookRecorder>(journal, label);
    }
    // Matches whole entries, so "a:ping" counts only Ping on the recorder labelled a. An entry
    // that was never written counts as 0.
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
    }

    InputActions& actions = engine.System<InputActions>();
    std::vector<std::string> journal;
};

TEST_F(InputActionsTest, AControlTriggersEveryActionBoundToItAndNoOther) {
    HookRecorder& a = Recorder("a");
    HookRecorder& b = Recorder("b");
    actions.Bind("Serve", {InputControl::Space, InputControl::PadA}, Callback::Of<&HookRecorder::Ping>(&a));
    actions.Bind("Settings", {InputControl::Escape, InputControl::PadA},
                 Callback::Of<&HookRecorder::Pong>(&b));

    // The pings and pongs are running totals over all rows so far, while ran belongs to its own
    // press. The rows therefore cannot be reordered without new numbers.
    struct Press {
        InputControl control;
        int ran;
        int pings;
        int pongs;
    };
    const Press presses[] = {
        {InputControl::Space, 1, 1, 0},    {InputControl::Escape, 1, 1, 1},
        {InputControl::PadA, 2, 2, 2},  // bound to both
        {InputControl::Enter, 0, 2, 2}, // bound to neither
        {InputControl::PadStart, 0, 2, 2},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(static_cast<int>(press.control));
        EXPECT_EQ(actions.Trigger(press.control), press.ran);
        EXPECT_EQ(Count("a:ping"), press.pings);
        EXPECT_EQ(Count("b:pong"), press.pongs);
    }
    // Triggering by name needs no control and runs just that action, so the ping total goes from 2
    // to 3.
    EXPECT_TRUE(actions.Trigger("Serve"));
    EXPECT_EQ(Count("a:ping"), 3);
    EXPECT_FALSE(actions.Trigger("Jump")) << "an action nobody bound";
}

TEST_F(InputActionsTest, BindingAgainReplacesTheCallAndTheControls) {
    HookRecorder& first = Recorder("first");
    HookRecorder& second = Recorder("second");
    actions.Bind("Serve", {InputControl::Space}, Callback::Of<&HookRecorder::Ping>(&first));
    // The same name with another control and another owner: neither the old call nor the old
    // control may survive, so Space runs nothing and only the second recorder is pinged.
    actions.Bind("Serve", {InputControl::Enter}, Callback::Of<&HookRecorder::Ping>(&second));
    EXPECT_EQ(actions.Trigger(InputControl::Space), 0);
    EXPECT_EQ(actions.Trigger(InputControl::Enter), 1);
    EXPECT_EQ(Count("first:ping"), 0);
    EXPECT_EQ(Count("second:ping"), 1);
    EXPECT_TRUE(actions.IsTriggeredBy("Serve", InputControl::Enter));
    EXPECT_FALSE(actions.IsTriggeredBy("Serve", InputControl::Space));

    actions.Unbind("Serve");
    EXPECT_FALSE(actions.IsBound("Serve"));
    EXPECT_EQ(actions.Trigger(InputControl::Enter), 0);
    EXPECT_EQ(Count("second:ping"), 1);
}

TEST_F(InputActionsTest, ABindingWhoseOwnerIsGoneDoesNothing) {
    HookRecorder& gone = Recorder("gone");
    HookRecorder& recycled = Recorder("recycled");
    actions.Bind("Serve", {InputControl::Space}, Callback::Of<&HookRecorder::Ping>(&gone));
    actions.Bind("Settings", {InputControl::Escape}, Callback::Of<&HookRecorder::Ping>(&recycled));
    // Shows the binding was live first, so that the false results below come from the owner's end
    // and not from a failed Bind.
    ASSERT_TRUE(actions.IsBound("Serve"));

    GetScene().Destroy(gone.GetObject());   // flagged: gone before the sweep at the frame's end
    GetScene().Renew(recycled.GetObject()); // back in its pool and out again: a new user
    EXPECT_FALSE(actions.IsBound("Serve"));
    EXPECT_FALSE(actions.IsBound("Settings"));
    EXPECT_EQ(actions.Trigger(InputControl::Space), 0);
    EXPECT_FALSE(actions.Trigger("Settings"));
    // The press is repeated after a frame has run, because the owner's state differs before and
    // after the sweep and both must stay quiet.
    Frames(1);
    EXPECT_EQ(actions.Trigger(InputControl::Space), 0);
    EXPECT_EQ(Count("gone:ping"), 0);
    EXPECT_EQ(Count("recycled:ping"), 0);
}

TEST_F(InputActionsTest, ActionsBoundByACallWaitForTheNextPress) {
    struct Binder final : Component {
        int runs = 0;
        void Run() {
            ++runs;
            auto& actions = GetEngine().System<InputActions>();
            // Names come from runs * 100 + i, so run 1 binds "More 100" to "More 119" and run 2
            // starts at "More 200". No name repeats, and each Bind adds an action instead of
            // replacing one.
            for (int i = 0; i < 20; ++i) { // enough to move the list
                actions.Bind("More " + std::to_string(runs * 100 + i), {InputControl::PadB},
                             Callback::Of<&Binder::Run>(this));
            }
        }
    };
    auto& binder = Make("binder").AddComponent<Binder>();
    HookRecorder& after = Recorder("after");
    actions.Bind("First", {InputControl::PadB}, Callback::Of<&Binder::Run>(&binder));
    actions.Bind("Second", {InputControl::PadB}, Callback::Of<&HookRecorder::Ping>(&after));
    // Only First and Second existed when the press began, so 2 ran although First bound twenty
    // more during it. Second must still be reached after those additions.
    EXPECT_EQ(actions.Trigger(InputControl::PadB), 2);
    EXPECT_EQ(binder.runs, 1);
    EXPECT_EQ(Count("after:ping"), 1);
    // Here 1 + 1 + 20 = 22. Twenty-one of these calls are Binder::Run, and what they bind again
    // waits for a later press.
    EXPECT_EQ(actions.Trigger(InputControl::PadB), 22) << "the first, the second and the twenty it bound";
    EXPECT_EQ(Count("after:ping"), 2);
}

} // namespace
