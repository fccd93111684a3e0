// The level-over screen after a decided match: what it shows for a win and a loss, the reward paid
// coin by coin (plain, doubled by a watched video, or the one coin of a reward of nothing), the close
// at the last coin or at once after "Retry", and the next set-up that follows.

#include "interface/RewardCoin.h"
#include "interface/RewardedAdsButton.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "support/SceneFixture.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

using namespace Project::Scripts;

namespace {

// Plays a match to its decision and then works the level-over screen as a player would, by taps
// and waiting. Decide prepares the first level and ends the match. A test then taps the normal or
// the double button and, for a video, reports its end itself through the ads double.
// StepUntilClosed runs frames until the last coin closes the screen. The waits follow the screen's
// own timing, since a button answers only once it has come in and a press takes effect about a
// fifth of a second after the tap.
class LevelOver : public Support::SceneFixture {
protected:
    GameController::State State() const { return game.controller->GetState(); }
    GameController& Controller() const { return *game.controller; }
    // Sends the tap through the canvas instead of calling the button, so whatever covers or
    // disables the button has its say in the outcome.
    Platform::TapOutcome Tap(const Platform::RectTransform& rect) {
        return game.canvas->TapObject(rect.GetObject()).outcome;
    }
    // The tests rely on the order of the children: 0 carries an image, 1 the amount's label, and 2
    // is brought in by its scale.
    Platform::Object& DisplayChild(size_t index) const {
        return *Controller().hud.levelOverCoinDisplay->GetObject().GetChild(index);
    }
    std::string Amount() const { return DisplayChild(1).GetComponent<Platform::TextLabel>()->text; }
    std::string Title() const {
        return Platform::FindTextLabel(Controller().hud.levelOverBar->GetObject())->text;
    }
    std::string Caption() const {
        return Platform::FindTextLabel(Controller().hud.levelOverNormalButton->GetObject())->text;
    }
    size_t CoinsInFlight() { return engine.Pools().Get("Particles").SpawnedCount(); }

    // Starts at the first level with this reward, waits out the set-up and decides the match.
    void Decide(int reward, bool won) {
        // Record and stored level are written before StartGame because the set-up reads them
        // there.
        levels[0].reward = reward;
        SetStoreInt(Constants::Level, 0);
        // The recording double never looks at its listeners' objects: the button of the scene about
        // to be replaced leaves it here.
        if (game.controller != nullptr) {
            ads.RemoveListener(
                *Controller().hud.levelOverDoubleButton->GetObject().GetComponent<RewardedAdsButton>());
        }
        StartGame();
        Seconds(0.5);
        if (won) {
            Controller().LevelCompleted();
        } else {
            Controller().LevelFailed();
        }
    }

    // Steps until the screen closes; the currency seen in the frame before and in the frame of it.
    struct Close {
        double before;
        double at;
    };
    // Gives up after 300 frames, which is 5 s, so a screen that stays open fails the caller's
    // state check and does not hang the run. If the screen is already closed, both values are the
    // current currency.
    Close StepUntilClosed() {
        double before = State().currency;
        for (int frame = 0; frame < 5 * 60 && State().gameState == GameSate::OverUI; ++frame) {
            before = State().currency;
            Frames(1);
        }
        return {before, State().currency};
    }
};

TEST_F(LevelOver, AWonRewardFliesCoinByCoinAndTheLastCoinClosesTheScreen) {
    struct Case {
        const char* name;
        int reward;
        bool doubled;
        const char* amount;
        int coins;
    };
    // A negative reward would otherwise send no coin and leave the screen up for good.
    for (const Case test : {Case{"plain", 10, false, "+10", 10}, Case{"doubled", 10, true, "+20", 20},
                            Case{"nothing", 0, false, "+1", 1}, Case{"negative", -5, false, "+1", 1}}) {
        SCOPED_TRACE(test.name);
        // Set ahead of Decide so that the placement is already ready when the screen opens.
        ads.SetReady(RewardedAdsButton::PolledPlacement, test.doubled);
        Decide(test.reward, true);
        EXPECT_EQ(State().gameState, GameSate::OverUI);
        EXPECT_EQ(Title(), "VICTORY");
        EXPECT_EQ(Caption(), "No thanks");
        // The amount opens undoubled even in the doubled case; +20 appears only after the video
        // has finished. Rewards of 0 and -5 are both raised to one coin.
        EXPECT_EQ(Amount(), test.reward == 10 ? "+10" : "+1");
        const double startCurrency = State().currency;

        if (test.doubled) {
            Seconds(1.1);
            ASSERT_EQ(Tap(*Controller().hud.levelOverDoubleButton), Platform::TapOutcome::Pressed);
            // The ads double lives through all the cases, so the new show is counted from here.
            const size_t shown = ads.Shows().size();
            // Past the press's fifth of a second, after which the video is asked for.
            Seconds(0.25);
            ASSERT_EQ(ads.Shows().size(), shown + 1);
            EXPECT_EQ(ads.Shows().back(), "rewardedVideo");
            ads.SendFinish("rewardedVideo", Platform::AdShowResult::Finished);
        } else {
            Seconds(1.5);
            // At 1.5 s the button still refuses and at 1.6 s it answers, which brackets the moment
            // it comes in.
            EXPECT_NE(Tap(*Controller().hud.levelOverNormalButton), Platform::TapOutcome::Pressed)
                << "not before its caption has faded in";
            Seconds(0.1);
            ASSERT_EQ(Tap(*Controller().hud.levelOverNormalButton), Platform::TapOutcome::Pressed);
            // The press has to play out before the reward is taken; the extra frame lets the coins
            // spawn.
            Seconds(0.2);
            Frames(1);
        }
        EXPECT_EQ(Amount(), test.amount);
        EXPECT_EQ(CoinsInFlight(), static_cast<size_t>(test.coins));
        EXPECT_EQ(State().level, 1) << "raised as the coins leave";
        EXPECT_EQ(State().gameState, GameSate::OverUI);

        const Close close = StepUntilClosed();
        EXPECT_EQ(State().gameState, GameSate::Playing);
        EXPECT_EQ(close.at, startCurrency + test.coins) << "closed by the last coin";
        // The currency still rose in the closing frame, so it was the last coin's arrival that
        // closed the screen.
        EXPECT_LT(close.before, close.at);
        EXPECT_EQ(State().level, 1) << "exactly one level up";
        Seconds(0.2);
        EXPECT_EQ(CoinsInFlight(), 0u) << "every coin went back to its pool";

        Seconds(1.5);
        EXPECT_EQ(game.levelsBarLevelText->text, "MATCH 2") << "the next record is set up";
        EXPECT_EQ(State().rewardCurrency, 0);
    }
}

TEST_F(LevelOver, ALostMatchShowsItsAmountHiddenAndRetryClosesAtOnceForTheSameLevelOneStepEasier) {
    // Kept by Decide, which writes nothing but the level to the store.
    SetStoreInt(Constants::Difficulty, 3);
    Decide(10, false);
    EXPECT_EQ(Title(), "GAME OVER");
    EXPECT_EQ(Caption(), "Retry");
    // The label is filled in although it stays invisible, as the zero alpha below shows.
    EXPECT_EQ(Amount(), "+3");
    const double startCurrency = State().currency;

    Seconds(1.1);
    EXPECT_NE(Tap(*Controller().hud.levelOverNormalButton), Platform::TapOutcome::Pressed);
    // Makes 1.25 s in all: after a loss the button answers sooner than the 1.6 s a win takes.
    Seconds(0.15);
    EXPECT_EQ(DisplayChild(1).GetComponent<Platform::TextLabel>()->GetAlpha(), 0.0f) << "never brought in";
    EXPECT_EQ(DisplayChild(2).GetLocalScale(), Platform::Vec3(0.0f));
    ASSERT_EQ(Tap(*Controller().hud.levelOverNormalButton), Platform::TapOutcome::Pressed);
    EXPECT_EQ(State().gameState, GameSate::Playing) << "closed at once";
    EXPECT_FALSE(State().canvasOn);

    Seconds(0.3);
    EXPECT_EQ(CoinsInFlight(), 0u);
    Seconds(1.5);
    EXPECT_EQ(State().currency, startCurrency) << "a lost match pays nothing";
    EXPECT_EQ(State().level, 0);
    EXPECT_EQ(State().difficulty, 2);
    // The loss lowers the difficulty from 3 to 2, and the next set-up gives 2 * 0.02 + 0.1 = 0.14.
    EXPECT_FLOAT_EQ(game.opponent->GetSpeed(), 2 * 0.02f + 0.1f);
    EXPECT_EQ(game.levelsBarLevelText->text, "MATCH 1");
}

TEST_F(LevelOver, TheNormalButtonAnswersOnceForEachScreen) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "No thanks" : "Retry");
        Decide(10, won);
        const double startCurrency = State().currency;
        // Drops what the first set-up spawned, so the list at the end shows the following set-up
        // alone.
        spawns.clear();
        Seconds(1.6);
        ASSERT_EQ(Tap(*Controller().hud.levelOverNormalButton), Platform::TapOutcome::Pressed);
        // Past the press's touch catcher, while the button slides away.
        Seconds(0.25);
        EXPECT_NE(Tap(*Controller().hud.levelOverNormalButton), Platform::TapOutcome::Pressed);
        // Long enough for the coins, the close, the fade and the next set-up, so that a second
        // answer would show in the level, the currency or the spawns.
        Seconds(3.5);
        EXPECT_EQ(State().level, won ? 1 : 0);
        EXPECT_EQ(State().currency, startCurrency + (won ? 10.0 : 0.0));
        EXPECT_EQ(spawns, std::vector<std::string>{"Tap:joystick-off"}) << "one set-up, one tap prompt";
    }
}

TEST_F(LevelOver, TheClosedScreenRestsItsPartsWhereTheyWaitBeforeTheFadeBegins) {
    Decide(10, true);
    Seconds(1.6);
    ASSERT_EQ(Tap(*Controller().hud.levelOverNormalButton), Platform::TapOutcome::Pressed);
    StepUntilClosed();
    // Just before the view darkens: 0.72 s after the close the fade has not begun, and by 0.92 s
    // it has.
    Seconds(0.72);
    EXPECT_NEAR(Controller().hud.levelOverBar->GetAnchoredPosition().y, 300.0f, 1e-3f);
    EXPECT_NEAR(Controller().hud.levelOverNormalButton->GetAnchoredPosition().y, -340.0f, 1e-3f);
    EXPECT_NEAR(Controller().hud.levelOverDoubleButton->GetAnchoredPosition().y, -140.0f, 1e-3f);
    const Platform::Quat tilt = Controller().hud.levelOverBar->GetObject().GetLocalRotation();
    // A quaternion and its negative are the same rotation, so the dot product is compared without
    // its sign.
    EXPECT_NEAR(std::abs(glm::dot(tilt, Platform::QuatIdentity())), 1.0f, 1e-5f) << "upright";
    EXPECT_EQ(DisplayChild(0).GetComponent<Platform::Image>()->GetAlpha(), 0.0f);
    EXPECT_EQ(DisplayChild(1).GetComponent<Platform::TextLabel>()->GetAlpha(), 0.0f);
    EXPECT_EQ(DisplayChild(2).GetLocalScale(), Platform::Vec3(0.0f));
    EXPECT_EQ(game.fadeImage->GetAlpha(), 0.0f) << "all of it before the view darkens";
    Seconds(0.2);
    EXPECT_GT(game.fadeImage->GetAlpha(), 0.0f);
}

TEST_F(LevelOver, EightCoins0Point15SecondsApartPulseAtTheFirstFourthAndSeventhAndTheEighthCloses) {
    Decide(8, true);
    Seconds(2.0);
    std::vector<int> pulsed;
    std::vector<int> closedAt;
    for (int coin = 1; coin <= 8; ++coin) {
        const bool wasAnimating = State().currencyTextAnimating;
        const GameSate before = State().gameState;
        // No button is pressed here; eight gains of one coin add up to the reward of 8 by hand,
        // which makes their spacing exact.
        Controller().AddCurrency(1);
        if (!wasAnimating) {
            pulsed.push_back(coin);
        }
        // Compares the state on both sides of the call, so the close must happen within the gain
        // itself and not in a later frame.
        if (before == GameSate::OverUI && State().gameState == GameSate::Playing) {
            closedAt.push_back(coin);
        }
        Seconds(0.15);
    }
    EXPECT_EQ(pulsed, (std::vector<int>{1, 4, 7}));
    EXPECT_EQ(closedAt, std::vector<int>{8});
}

TEST_F(LevelOver, ASkippedOrFailedVideoPaysNothingAndLeavesTheScreenOpen) {
    for (Platform::AdShowResult result : {Platform::AdShowResult::Skipped, Platform::AdShowResult::Failed}) {
        SCOPED_TRACE(Platform::AdShowResultName(result));
        // Needed in each round, since the double button is what starts the video.
        ads.SetReady(RewardedAdsButton::PolledPlacement, true);
        Decide(10, true);
        Seconds(1.1);
        ASSERT_EQ(Tap(*Controller().hud.levelOverDoubleButton), Platform::TapOutcome::Pressed);
        Seconds(0.25);
        ads.SendFinish("rewardedVideo", result);
        // Ample time for coins to set off or the screen to close, had the result been taken for a
        // finished video.
        Seconds(1.0);
        EXPECT_EQ(Amount(), "+10");
        EXPECT_EQ(CoinsInFlight(), 0u);
        EXPECT_EQ(State().gameState, GameSate::OverUI);
        EXPECT_EQ(State().level, 0);
        // By now 2.35 s have passed, so the normal button has long come in, and the lost video has
        // not used it up.
        ASSERT_EQ(Tap(*Controller().hud.levelOverNormalButton), Platform::TapOutcome::Pressed)
            << "still offered";
    }
}

// The level rises as the coins set off: a record saved at any moment of the payout, plain or doubled,
// holds the new level and the whole reward, though the counter on screen is still counting up.
TEST_F(LevelOver, ARecordSavedAtAnyMomentOfThePayoutHoldsTheNewLevelAndTheWholeReward) {
    for (const bool doubled : {false, true}) {
        SCOPED_TRACE(doubled ? "doubled" : "plain");
        ads.SetReady(RewardedAdsButton::PolledPlacement, doubled);
        Decide(10, true);
        const double start = State().currency;
        // The start is added because the currency is read afresh after each Decide.
        const double paid = start + (doubled ? 20.0 : 10.0);
        if (doubled) {
            Seconds(1.1);
            ASSERT_EQ(Tap(*Controller().hud.levelOverDoubleButton), Platform::TapOutcome::Pressed);
            Seconds(0.25);
            ads.SendFinish("rewardedVideo", Platform::AdShowResult::Finished);
        } else {
            Seconds(1.6);
            ASSERT_EQ(Tap(*Controller().hud.levelOverNormalButton), Platform::TapOutcome::Pressed);
        }
        int untaken = 0;
        int countingUp = 0;
        for (int frame = 0; frame < 3 * 60 && State().gameState == GameSate::OverUI; ++frame) {
            // Pausing makes the game save its record, and resuming at once lets the next frame run
            // as usual.
            engine.Pause(true);
            engine.Pause(false);
            const int32_t level = store.LoadInt(Constants::Level);
            const std::string coins = store.LoadText(Constants::Currency);
            // The stored level tells the two phases apart: at 0 the reward is untaken and the old
            // currency must be stored, at 1 the full one.
            if (level == 0) {
                ++untaken; // the press's fifth of a second, before the reward is taken
                EXPECT_EQ(coins, std::to_string(static_cast<int>(start))) << "frame " << frame;
            } else {
                EXPECT_EQ(level, 1) << "frame " << frame;
                EXPECT_EQ(coins, std::to_string(static_cast<int>(paid))) << "frame " << frame;
                // Counts the frames in which the counter was still behind the saved amount, the
                // case this test is about.
                countingUp += State().currency < paid ? 1 : 0;
            }
            Frames(1);
        }
        EXPECT_EQ(State().gameState, GameSate::Playing);
        EXPECT_EQ(State().currency, paid);
        // The press lasts 0.2 s, which is 12 frames of 1/60 s, and one more is allowed for the
        // frame that takes the reward.
        EXPECT_LE(untaken, 13);
        // Without this the loop could pass having seen no coin in flight; 30 frames are half a
        // second.
        EXPECT_GT(countingUp, 30) << "the saves spanned the coins' flight";
        // One more save after the close shows that the finished payout is not added a second time.
        engine.Pause(true);
        engine.Pause(false);
        EXPECT_EQ(store.LoadText(Constants::Currency), std::to_string(static_cast<int>(paid)));
    }
}

// While the video plays, a "No thanks" that reaches the game (nothing of the recording double covers
// it) takes the plain reward; the video finishing afterwards pays nothing more, and nothing is left
// catching touches.
TEST_F(LevelOver, AVideoFinishedAfterTheRewardWasTakenPaysNothingAndLeavesTheGameTappable) {
    ads.SetReady(RewardedAdsButton::PolledPlacement, true);
    Decide(10, true);
    const double start = State().currency;
    Seconds(1.1);
    ASSERT_EQ(Tap(*Controller().hud.levelOverDoubleButton), Platform::TapOutcome::Pressed);
    // Brings the time to 1.6 s, when the normal button answers, and lets the first press and its
    // catcher end.
    Seconds(0.5);
    ASSERT_EQ(Tap(*Controller().hud.levelOverNormalButton), Platform::TapOutcome::Pressed);
    // The plain reward has been taken and its coins are on the way when the finish arrives.
    Seconds(0.5);
    ads.SendFinish("rewardedVideo", Platform::AdShowResult::Finished);
    // A late doubling would show here as +20.
    EXPECT_EQ(Amount(), "+10");
    const Close close = StepUntilClosed();
    EXPECT_EQ(close.at, start + 10);
    EXPECT_EQ(State().level, 1) << "one level up, not two";
    // Repeated once the screen has closed, when a second payout would raise the level to 2 or add
    // coins to the next match.
    ads.SendFinish("rewardedVideo", Platform::AdShowResult::Finished);
    Seconds(2.5);
    EXPECT_EQ(State().level, 1);
    EXPECT_EQ(State().currency, start + 10);
    EXPECT_EQ(game.levelsBarLevelText->text, "MATCH 2");
    EXPECT_FALSE(game.fadeImage->GetObject().IsActiveSelf()) << "no touch catcher stays up";
    // A real tap on the canvas is the final proof, as a catcher left active would take it in the
    // button's place.
    EXPECT_EQ(game.canvas->TapObject(*game.firstInteractionButton).outcome, Platform::TapOutcome::Pressed);
}

// Each coin flies on its own; a reward past what can fly at once pays the rest at the start and lets
// the flying coins count up the last of it.
TEST_F(LevelOver, ARewardPastWhatCanFlyPaysTheRestAtOnceAndEndsAtTheWholeReward) {
    for (const bool doubled : {false, true}) {
        SCOPED_TRACE(doubled ? "doubled" : "plain");
        ads.SetReady(RewardedAdsButton::PolledPlacement, doubled);
        Decide(1000000, true);
        const double start = State().currency;
        const double reward = doubled ? 2000000.0 : 1000000.0;
        if (doubled) {
            Seconds(1.1);
            ASSERT_EQ(Tap(*Controller().hud.levelOverDoubleButton), Platform::TapOutcome::Pressed);
            Seconds(0.25);
            ads.SendFinish("rewardedVideo", Platform::AdShowResult::Finished);
            // The coins and the part paid at once appear in the frame after the finish.
            Frames(1);
        } else {
            Seconds(1.6);
            ASSERT_EQ(Tap(*Controller().hud.levelOverNormalButton), Platform::TapOutcome::Pressed);
            Seconds(0.2);
            Frames(1);
        }
        // Written out in digits, without the short scale used by the coin counter.
        EXPECT_EQ(Amount(), doubled ? "+2000000" : "+1000000");
        EXPECT_EQ(CoinsInFlight(), static_cast<size_t>(RewardCoin::MaxFlying));
        // Each flying coin still brings one, so the counter starts short of the full sum by
        // exactly their number.
        EXPECT_EQ(State().currency, start + reward - RewardCoin::MaxFlying);
        const Close close = StepUntilClosed();
        // The sum is compared exactly, since these whole numbers are far within what a double
        // holds without rounding.
        EXPECT_EQ(close.at, start + reward);
        EXPECT_EQ(State().level, 1);
    }
}

} // namespace
