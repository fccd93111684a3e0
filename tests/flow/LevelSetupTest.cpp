// The set-up of a level and the way into its first serve: what is reset and shown at once, the three
// calls that follow a quarter of a second later in their order, the first tap, the prompt between
// rounds, the drag tutorial, and the panel past the last level with its reset.

#include "platform/core/LogCapture.h"
#include "support/SceneFixture.h"

#include <string>
#include <vector>

using namespace Project::Scripts;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::Vec3;

namespace {

using Journal = std::vector<std::string>;

// Each test sets up store values and levels first, calls StartGame, then moves simulated time with
// Seconds and reads the scene. The spawns journal joins each spawned name with the joystick's
// state at that moment, so one entry such as "Tap:joystick-off" proves both the event and its
// order.
class LevelSetup : public Support::SceneFixture {
protected:
    GameController::State State() const { return game.controller->GetState(); }
    // Pulses of all kinds together. Tests read it just before an action and compare with before +
    // 1, so pulses from the set-up do not matter.
    int Pulses() const { return static_cast<int>(haptics.Counters().Total()); }
    Platform::TapOutcome Tap(const Platform::Object& object) {
        return game.canvas->TapObject(object).outcome;
    }
    // Looks through the children of the "Generic" pool and skips inactive ones, so an object
    // resting there under the same name does not count as shown. Gives nullptr when there is none,
    // which is why callers assert before using the result.
    Platform::Object* Spawned(std::string_view item) {
        for (Platform::Object* object : engine.Pools().Get("Generic").Root().Children()) {
            if (object->name == item && object->IsActiveSelf()) {
                return object;
            }
        }
        return nullptr;
    }
};

TEST_F(LevelSetup, TheTapPromptFollowsTheJoystickSwitchedOffAQuarterSecondLater) {
    StartGame();
    EXPECT_TRUE(joystick.IsEnabled());
    Seconds(0.2);
    EXPECT_TRUE(spawns.empty()) << "nothing is spawned before 0.25 s";
    EXPECT_TRUE(joystick.IsEnabled());

    // Brings the time to 0.3 s, just past the 0.25 s delay that the first check stayed below.
    Seconds(0.1);
    EXPECT_FALSE(joystick.IsEnabled());
    EXPECT_EQ(spawns, Journal{"Tap:joystick-off"}) << "the joystick goes off before the prompt comes";
    Platform::Object* hand = Spawned("Tap");
    ASSERT_NE(hand, nullptr);
    EXPECT_NEAR(glm::distance(hand->GetPosition(), Vec3(0.0f, 3.0f, 10.25f)), 0.0f, 1e-5f);
    // Compares the direction the hand faces instead of its angles, because different angles can
    // describe the same rotation.
    EXPECT_NEAR(glm::distance(hand->Forward(), Platform::EulerToQuat({65.0f, 0.0f, 0.0f}) * Vec3(0, 0, 1)),
                0.0f, 1e-5f);
}

TEST_F(LevelSetup, OnATutorialLevelTheDragPromptComesAfterTheJoystickWasSwitchedOff) {
    // The levels must be replaced before StartGame, as the set-up reads them there. The second
    // argument makes the first record a tutorial level.
    levels = {LevelOf(1, true), LevelOf(2)};
    StartGame();
    Seconds(0.3);
    // Switched off first, then on again by the drag tutorial, which also lays out its bomb first.
    EXPECT_TRUE(joystick.IsEnabled());
    // The parentheses around the Journal are needed: the macro would otherwise split its arguments
    // at the comma between the two entries. The ball comes first, and both entries see the
    // joystick already on again.
    EXPECT_EQ(spawns, (Journal{"Ball:joystick-on", "DragTut:joystick-on"}));
    EXPECT_FALSE(game.firstInteractionButton->IsActiveSelf()) << "no tap on the first round of a tutorial";
    EXPECT_EQ(game.player->GetState(), PlayerState::Idle);
    // Free from its wait, the opponent already walks toward the bomb laid out.
    EXPECT_EQ(game.opponent->GetState(), PlayerState::Moving);
    EXPECT_TRUE(game.player->explodeAreaTut->IsActiveSelf());
    EXPECT_TRUE(game.player->hitAreaTut->IsActiveSelf());
    EXPECT_TRUE(game.player->hitTheBombTut->IsActiveSelf());
    Platform::Object* prompt = Spawned("DragTut");
    ASSERT_NE(prompt, nullptr);
    EXPECT_NEAR(glm::distance(prompt->GetPosition(), Vec3(0.0f, 2.2f, 10.37f)), 0.0f, 1e-5f);
    Platform::Object* ball = Spawned("Ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_NEAR(glm::distance(ball->GetPosition(), Vec3(0.0f, 1.15f, 4.5f)), 0.0f, 1e-5f);
    EXPECT_EQ(game.tapToServeText->GetAlpha(), 0.0f) << "no tap prompt text";
}

TEST_F(LevelSetup, TheLevelIsSetUpAndWaitsForTheTap) {
    // Stored before StartGame because the opponent is given its difficulty during the set-up.
    SetStoreInt(Constants::Difficulty, 3);
    StartGame();
    // At once: characters reset, opponent given its difficulty, match started.
    EXPECT_EQ(game.player->GetState(), PlayerState::Serve);
    EXPECT_EQ(game.opponent->GetState(), PlayerState::Serve);
    EXPECT_FLOAT_EQ(game.opponent->GetDifficulty(), 3.0f);
    // The speed is difficulty * 0.02 + 0.1, so a stored 3 gives 0.06 + 0.1 = 0.16.
    EXPECT_FLOAT_EQ(game.opponent->GetSpeed(), 0.16f);
    Referee::State score = game.referee->GetState();
    EXPECT_EQ(score.currentRound, 1);
    EXPECT_EQ(score.levelRounds, 3);
    EXPECT_EQ(game.referee->roundText->text, "1/3");
    EXPECT_EQ(State().gameState, GameSate::Playing);
    EXPECT_TRUE(State().playerServing);
    EXPECT_TRUE(game.firstInteractionButton->IsActiveSelf());
    EXPECT_EQ(game.tapToServeText->text, "TAP TO SERVE");
    EXPECT_TRUE(game.fadeImage->GetObject().IsActiveSelf());

    Seconds(1.0);
    EXPECT_FLOAT_EQ(game.tapToServeText->GetAlpha(), 1.0f);
    // The prompt's scale is checked as a range from 0.95 to 1, so the test does not depend on the
    // exact value at this moment.
    float scale = game.tapToServeText->GetObject().GetLocalScale().x;
    EXPECT_GE(scale, 0.95f);
    EXPECT_LE(scale, 1.0f);
    EXPECT_FALSE(game.fadeImage->GetObject().IsActiveSelf()) << "the screen is clear";
    EXPECT_FLOAT_EQ(game.levelsBarRoot->GetObject().GetLocalScale().x, 1.0f);
    // The counter rests at 0.7, not at full size like the bar, so a change that brings both to 1
    // fails here.
    EXPECT_FLOAT_EQ(game.currencyCounter->GetObject().GetLocalScale().x, 0.7f);
    EXPECT_NEAR(game.levelBarsFadeImage->GetAlpha(), 0.2f, 1e-6f);
}

TEST_F(LevelSetup, TheFirstTapStartsThePlayersServeAndHidesTheHud) {
    StartGame();
    Seconds(1.0);
    int before = Pulses();
    ASSERT_EQ(Tap(*game.firstInteractionButton), Platform::TapOutcome::Pressed);

    EXPECT_FALSE(game.firstInteractionButton->IsActiveSelf());
    EXPECT_TRUE(joystick.IsEnabled());
    EXPECT_EQ(Pulses(), before + 1);
    // A medium pulse would lower the left side. With no pulse before the tap, one light pulse
    // gives 1 - 0 = 1 and matches, while one medium pulse would not.
    EXPECT_EQ(haptics.Counters().light - haptics.Counters().medium, before + 1) << "a light pulse";
    EXPECT_EQ(game.player->GetState(), PlayerState::Serve);
    EXPECT_TRUE(game.player->core.myAnimator->GetBool(CharacterCore::ServeHash));
    EXPECT_EQ(game.opponent->GetState(), PlayerState::Idle) << "the receiver may walk during the serve";

    Seconds(0.3);
    EXPECT_FLOAT_EQ(game.levelsBarRoot->GetObject().GetLocalScale().x, 1.0f) << "the bar waits 0.35 s";
    // Now 0.65 s after the tap: 0.35 s of waiting and 0.3 s in which the HUD must have shrunk and
    // faded completely.
    Seconds(0.35);
    EXPECT_FLOAT_EQ(game.levelsBarRoot->GetObject().GetLocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(game.currencyCounter->GetObject().GetLocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(game.levelBarsFadeImage->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(game.tapToServeText->GetAlpha(), 0.0f);
}

TEST_F(LevelSetup, TheTutorialsFirstWalkHidesTheHudWithAPulseAndServesNothing) {
    levels = {LevelOf(1, true)};
    StartGame();
    Seconds(1.0);
    int before = Pulses();
    // Called directly, since a tutorial level shows no tap button. Passing true keeps the pulse
    // and the hiding of the HUD but leaves out the serve.
    game.controller->FirstInteractionHappened(true);
    EXPECT_EQ(Pulses(), before + 1);
    EXPECT_EQ(game.player->GetState(), PlayerState::Idle) << "no serve";
    EXPECT_FALSE(game.player->core.myAnimator->GetBool(CharacterCore::ServeHash));
    // The same 0.65 s that the HUD needs after a tap.
    Seconds(0.65);
    EXPECT_FLOAT_EQ(game.levelsBarRoot->GetObject().GetLocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(game.currencyCounter->GetObject().GetLocalScale().x, 0.0f);
}

TEST_F(LevelSetup, TheJoystickIsSwitchedOnOnlyWhilePlaying) {
    StartGame();
    // Half a second passes the delayed call that switches the joystick off, so the checks below
    // start from a joystick that is off.
    Seconds(0.5);
    ASSERT_FALSE(joystick.IsEnabled());
    // The state is written directly, so the two EnableJoystick calls differ in nothing else and
    // the state alone decides the result.
    game.controller->gameState = GameSate::OverUI;
    game.controller->EnableJoystick();
    EXPECT_FALSE(joystick.IsEnabled());
    game.controller->gameState = GameSate::Playing;
    game.controller->EnableJoystick();
    EXPECT_TRUE(joystick.IsEnabled());
}

TEST_F(LevelSetup, BetweenRoundsThePromptNamesTheServerAndTheTapStartsItsServe) {
    struct Case {
        bool playerServing;
        const char* text;
    };
    for (const Case test : {Case{false, "TAP WHEN READY"}, Case{true, "TAP TO SERVE"}}) {
        SCOPED_TRACE(test.text);
        // Both cases share one journal, so it is emptied before the scene starts again.
        spawns.clear();
        StartGame();
        Seconds(1.0);
        // Ends the wait for the first serve and switches the joystick on, so that finding it off
        // further down proves that the next round's prompt switched it off.
        Tap(*game.firstInteractionButton);
        Seconds(1.0);
        // Drops the first round's prompt, so that the journal check below sees the new one alone.
        spawns.clear();

        game.controller->CanStartNextRound(test.playerServing);
        EXPECT_EQ(game.tapToServeText->text, test.text);
        EXPECT_FALSE(game.firstInteractionButton->IsActiveSelf()) << "shown when the prompt has grown in";
        // At 0.22 s the button is up and the joystick is off. The hand is looked for a little
        // later, at 0.32 s.
        Seconds(0.22);
        EXPECT_TRUE(game.firstInteractionButton->IsActiveSelf());
        EXPECT_FALSE(joystick.IsEnabled());
        Seconds(0.1);
        EXPECT_EQ(spawns, Journal{"Tap:joystick-off"});

        ASSERT_EQ(Tap(*game.firstInteractionButton), Platform::TapOutcome::Pressed);
        // The server goes to Serve and the other side to Idle, so the two expected states swap
        // with the case.
        EXPECT_EQ(game.player->GetState(), test.playerServing ? PlayerState::Serve : PlayerState::Idle);
        EXPECT_EQ(game.opponent->GetState(), test.playerServing ? PlayerState::Idle : PlayerState::Serve);
        Platform::Animator* serving =
            test.playerServing ? game.player->core.myAnimator : game.opponent->core.myAnimator;
        EXPECT_TRUE(serving->GetBool(CharacterCore::ServeHash));
    }
}

TEST_F(LevelSetup, ANegativeLevelPlaysTheFirstLevelWithAWarning) {
    SetStoreInt(Constants::Level, -2);
    // Must exist before StartGame, because the warning is logged during the set-up.
    LogCapture log;
    StartGame();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "level -2"));
    // The saved number counts from 0 and GetLevel from 1. The saved -2 is therefore played as 0,
    // which reads as level 1 and uses levels[0].
    EXPECT_EQ(game.controller->GetLevel(), 1);
    EXPECT_EQ(game.levelsBarLevelText->text, "MATCH 1");
    EXPECT_EQ(game.opponentOutfit->outfit, levels[0].character);
    // Pausing makes the game write its state, which shows that the corrected 0 replaces the -2 in
    // the store.
    engine.Pause(true);
    EXPECT_EQ(store.LoadInt(Constants::Level), 0);
}

TEST_F(LevelSetup, PastTheLastLevelTheAllLevelsCompletedPanelOpensOverTheDarkScreen) {
    struct Case {
        int records;
        int savedLevel;
    };
    // With three records the valid saved levels are 0 to 2, so 3 is the first one past the end and
    // 7 lies far beyond. With no records even level 0 is past the end.
    for (const Case test : {Case{3, 3}, Case{3, 7}, Case{0, 0}}) {
        SCOPED_TRACE(std::to_string(test.records) + " records, saved level " +
                     std::to_string(test.savedLevel));
        levels.assign(static_cast<size_t>(test.records), LevelOf(1));
        SetStoreInt(Constants::Level, test.savedLevel);
        spawns.clear();
        // Made anew in each pass, so a message from an earlier case cannot satisfy this one.
        LogCapture log;
        StartGame();

        EXPECT_TRUE(log.Contains(LogLevel::Information, "Open All Levels Completed Panel"));
        EXPECT_TRUE(game.fadeImage->GetObject().IsActiveSelf());
        EXPECT_EQ(game.fadeImage->GetColour(), Platform::Rgba8(60, 60, 60, 255));
        EXPECT_TRUE(game.levelCompletedPanel->GetObject().IsActiveSelf());
        EXPECT_FALSE(joystick.IsEnabled());
        EXPECT_TRUE(game.controller->GetCanvasOn());
        // Neither character is reset and the referee is not set.
        EXPECT_EQ(game.player->GetState(), PlayerState::Idle);
        EXPECT_EQ(game.opponent->GetState(), PlayerState::Idle);
        EXPECT_EQ(game.referee->GetState().currentRound, 0);

        // Well past 0.25 s, so an empty journal proves that the delayed prompt is not scheduled on
        // this path.
        Seconds(0.5);
        EXPECT_TRUE(spawns.empty());
        EXPECT_EQ(game.fadeImage->GetColour(), Platform::Rgba8(60, 60, 60, 255)) << "it stays dark";
        EXPECT_NEAR(game.levelCompletedPanel->GetAlpha(), 0.45f, 1e-6f);
        EXPECT_NEAR(game.levelCompletedPanel->GetObject().GetChild(0)->GetLocalScale().x, 1.1f, 1e-5f)
            << "three passes leave the content enlarged";
    }
}

TEST_F(LevelSetup, TheResetButtonOfTheLastPanelErasesAllDataAndStartsAgain) {
    SetStoreInt(Constants::Level, 3);
    SetStoreInt(Constants::Difficulty, 8);
    store.SaveText(Constants::Currency, "900");
    StartGame();
    // Kept to be compared after the reset. A different reference from game.controller afterwards
    // means a new controller object, not the old one set back.
    Platform::ObjectRef first = game.controller->GetObjectRef();
    Seconds(0.5);
    // Emptied so that the first entry below is the first write after the press.
    store.writes.clear();
    int before = Pulses();

    ASSERT_EQ(Tap(game.levelCompletedResetButton->GetObject()), Platform::TapOutcome::Pressed);
    EXPECT_EQ(Pulses(), before + 1) << "the press pulses";
    Seconds(0.1);
    EXPECT_TRUE(store.writes.empty()) << "the erase waits for the press";
    Seconds(0.5);

    ASSERT_NE(game.controller->GetObjectRef(), first) << "the scene was loaded again";
    EXPECT_EQ(store.writes.front(), "<erase>") << "erased, not saved";
    EXPECT_EQ(game.controller->GetLevel(), 1);
    EXPECT_EQ(State().difficulty, 0);
    EXPECT_EQ(State().currency, 0.0);
    EXPECT_EQ(store.LoadText(Constants::Currency), "0");
    EXPECT_FALSE(game.levelCompletedPanel->GetObject().IsActiveSelf());
}

TEST_F(LevelSetup, TheDifficultyMovesOneStepPerMatchWithinItsBounds) {
    struct Case {
        int stored;
        bool won;
        int expected;
    };
    // The step comes before the clamp to 0..10. A lost match at 14 steps to 13 and is cut to 10,
    // whereas clamping first would give 9. Likewise -3 won steps to -2 and becomes 0, not 1. At
    // the ends of the 32-bit range the step itself must not overflow, since that is undefined for
    // a signed int. The smallest value is written as a subtraction because its positive literal
    // does not fit an int.
    const Case cases[] = {
        {10, true, 10},
        {0, false, 0},
        {4, true, 5},
        {4, false, 3},
        // Set outside by the debug tool, it comes back within the bounds at the next decided match.
        {14, false, 10},
        {-3, true, 0},
        // A hand-edited record at either end of 32 bits steps back within them without overflow.
        {2147483647, true, 10},
        {-2147483647 - 1, false, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.stored) + (test.won ? " won" : " lost"));
        SetStoreInt(Constants::Difficulty, test.stored);
        StartGame();
        EXPECT_EQ(State().difficulty, test.stored);
        // The stored number reaches the speed without a clamp: 14 gives 0.38 and -3 gives 0.04.
        // The bounds apply when a match is decided, not when it is set up.
        EXPECT_FLOAT_EQ(game.opponent->GetSpeed(), static_cast<float>(test.stored) * 0.02f + 0.1f);
        if (test.won) {
            game.controller->LevelCompleted();
        } else {
            game.controller->LevelFailed();
        }
        EXPECT_EQ(State().difficulty, test.expected);
    }
}

TEST_F(LevelSetup, ADebugDifficultyIsUsedUnclampedAtTheNextSetUp) {
    StartGame();
    game.controller->ChangeDifficulty(13);
    // 0.1 is the speed for difficulty 0, the value this match was set up with.
    EXPECT_FLOAT_EQ(game.opponent->GetSpeed(), 0.1f) << "it waits for the next set-up";
    game.controller->SetupLevel();
    EXPECT_FLOAT_EQ(game.opponent->GetDifficulty(), 13.0f);
    // 13 * 0.02 + 0.1 = 0.36, above the 0.3 that the upper bound of 10 would give.
    EXPECT_FLOAT_EQ(game.opponent->GetSpeed(), 13 * 0.02f + 0.1f);
}

TEST_F(LevelSetup, AWonLevelAdvancesByExactlyOne) {
    levels = {LevelOf(1), LevelOf(2), LevelOf(3)};
    StartGame();
    // LevelUp moves the number and pulses. The outfit and the title are checked after SetupLevel,
    // which applies the new level to the scene.
    game.controller->LevelUp();
    EXPECT_EQ(game.controller->GetLevel(), 2);
    EXPECT_EQ(haptics.Counters().medium, 1);
    game.controller->SetupLevel();
    // Level 2 uses levels[1], because the records are indexed from 0.
    EXPECT_EQ(game.opponentOutfit->outfit, levels[1].character);
    EXPECT_EQ(game.levelsBarLevelText->text, "MATCH 2");
}

} // namespace
