// Two games in one process, each on its engine: each reaches its own controllers by their static
// names, and what one plays never reaches the other.

#include "../characters/AutopilotCourt.h"
#include "flow/AnalyticsController.h"
#include "flow/DebugOptions.h"
#include "presentation/AudioController.h"

using namespace Project::Scripts;
using AutopilotTest::AutopilotCourt;

namespace {

// The controllers must differ and each must name its own engine; different pointers alone would
// also pass if the two were swapped. A failed ASSERT leaves just this helper, so the caller goes
// on to the next kind, and the trace tells which one failed.
template <class T>
void ExpectOwnEach(const char* name, Platform::Engine& first, Platform::Engine& second, T* firstMade,
                   T* secondMade) {
    SCOPED_TRACE(name);
    ASSERT_NE(firstMade, nullptr);
    ASSERT_NE(secondMade, nullptr);
    EXPECT_NE(firstMade, secondMade);
    EXPECT_EQ(&firstMade->GetEngine(), &first);
    EXPECT_EQ(&secondMade->GetEngine(), &second);
}

TEST(TwoGames, EachSceneHoldsItsOwnControllersAndOptions) {
    AutopilotCourt first(1, 1, 0);
    AutopilotCourt second(2, 1, 0);
    Platform::Engine& a = first.engine;
    Platform::Engine& b = second.engine;
    // Looking up by engine must give the very component on that court's controller object, not
    // merely some controller.
    EXPECT_EQ(GameController::Instance.In(a), first.parts.gameController->GetComponent<GameController>());
    EXPECT_EQ(GameController::Instance.In(b), second.parts.gameController->GetComponent<GameController>());
    ExpectOwnEach("game controller", a, b, GameController::Instance.In(a), GameController::Instance.In(b));
    ExpectOwnEach("audio controller", a, b, AudioController::Instance.In(a), AudioController::Instance.In(b));
    ExpectOwnEach("analytics controller", a, b, AnalyticsController::Instance.In(a),
                  AnalyticsController::Instance.In(b));
    ExpectOwnEach("debug options", a, b, DebugOptions::Current.In(a), DebugOptions::Current.In(b));
}

TEST(TwoGames, ARallyInOneGameReachesOnlyItsOwnController) {
    AutopilotCourt first(1, 1, 0);
    AutopilotCourt second(2, 1, 0);
    GameController& waiting = first.Controller();
    GameController& playing = second.Controller();
    // The first game runs both before and after the second's serve, so it has frames in which a
    // stray ball or tap could show.
    first.loop.RunFrames(30);

    // The second's autopilot taps the second's prompt; its serve hands the bomb to its controller.
    second.Pilot().SetSkill(1.0f);
    // Just the second pilot is enabled here. The first court's prompt is left alone, which is why
    // its tap count must stay 0.
    second.Pilot().Enable();
    ASSERT_TRUE(second.RunUntil([&] { return playing.GetState().theBall != nullptr; }, 10.0));
    EXPECT_EQ(second.Pilot().ServeTaps(), 1);
    first.loop.RunFrames(30);
    // One game now has a ball and the other none, though both run the same controller code in one
    // process.
    EXPECT_EQ(waiting.GetState().theBall, nullptr);
    EXPECT_EQ(first.Pilot().ServeTaps(), 0);
    EXPECT_TRUE(Autopilot::ServePromptTappable(waiting)) << "the first still waits for its tap";
}

} // namespace
