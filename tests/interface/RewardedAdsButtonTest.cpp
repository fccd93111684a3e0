// The rewarded-video button: it follows the ads service's readiness every frame while it polls, stops
// and fades out when disabled, answers the service's outcomes, and on a tap presses and asks for the
// video a fifth of a second later.

#include "interface/RewardedAdsButton.h"

#include "platform/core/LogCapture.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/RecordingRewardedAds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "support/EngineFixture.h"
#include "support/SceneFixture.h"

#include <stdexcept>

using namespace Project::Scripts;
using Platform::AdShowResult;

namespace {

// CachesItsPartsAndListensFromItsFirstFrame checks that the button's own default id equals this
// one. The readiness tests lean on that match: they make this placement ready and expect the
// button to follow without setting its id.
constexpr const char* Placement = "rewardedVideo";

// The button alone on its object: an image and a button, a sign image and a caption below.
class RewardedButton : public Support::EngineFixture {
protected:
    RewardedButton() {
        // The recording service goes in before the button's component is added, so the listener
        // registered by the end of the first frame is counted in `ads`.
        engine.System<Platform::DeviceServices>().SetAds(&ads);
        Platform::Object& object = Make("Double");
        object.AddComponent<Platform::RectTransform>();
        image = &object.AddComponent<Platform::Image>();
        button = &object.AddComponent<Platform::Button>();
        Platform::Object& sign = Make("Sign", &object);
        sign.AddComponent<Platform::RectTransform>();
        sign.AddComponent<Platform::Image>();
        Platform::Object& caption = Make("Caption", &object);
        caption.AddComponent<Platform::RectTransform>();
        caption.AddComponent<Platform::TextLabel>("x2");
        rewarded = &object.AddComponent<RewardedAdsButton>();
        // The lambda captures nothing, so the counter reaches it through the context pointer,
        // which is cast back to the int it was made from.
        rewarded->adWatchedEvent.push_back(
            Platform::Callback::Function(&watched, [](void* count) { ++*static_cast<int*>(count); }));
        // One frame lets the button do its first-frame work and its first poll. Every test body
        // therefore starts with nothing ready and the button unpressable.
        Frames(1);
    }

    // The alpha of the three parts, in 0..255, when they agree; -1 when they do not.
    int Alpha() const {
        const RewardedAdsButton::State state = rewarded->GetState();
        const float own = state.image->GetAlpha();
        // The comparison is exact on purpose: the three parts must have been given the very same
        // alpha, not merely close ones.
        if (state.childImage->GetAlpha() != own || state.childText->GetAlpha() != own) {
            return -1;
        }
        // Rounded, not truncated: 120 / 255 as a float may come back as 119.99999, which a plain
        // cast would turn into 119.
        return static_cast<int>(std::lround(own * 255.0f));
    }

    Platform::RecordingRewardedAds ads;
    Platform::Image* image = nullptr;
    Platform::Button* button = nullptr;
    RewardedAdsButton* rewarded = nullptr;
    // Times adWatchedEvent has run.
    int watched = 0;
};

TEST_F(RewardedButton, CachesItsPartsAndListensFromItsFirstFrame) {
    const RewardedAdsButton::State state = rewarded->GetState();
    // The sign below has an image too, so this shows that the button took the one on its own
    // object.
    EXPECT_EQ(state.image, image);
    EXPECT_EQ(state.myButton, button);
    EXPECT_NE(state.childImage, nullptr);
    EXPECT_EQ(state.childText->text, "x2");
    EXPECT_EQ(ads.ListenerCount(), 1u);
    EXPECT_EQ(rewarded->myPlacementId, Placement);
}

TEST_F(RewardedButton, FollowsReadinessEveryFrameWhilePolling) {
    EXPECT_FALSE(button->pressable);
    EXPECT_EQ(Alpha(), RewardedAdsButton::UnpressableAlpha);
    // The fourth channel is the alpha; with the line above it fixes UnpressableAlpha at 120 of
    // 255.
    EXPECT_EQ(image->GetColour(), Platform::Rgba8(83, 185, 255, 120));

    ads.SetReady(Placement, true);
    Frames(1);
    EXPECT_TRUE(button->pressable);
    EXPECT_EQ(Alpha(), RewardedAdsButton::PressableAlpha);

    ads.SetReady(Placement, false);
    Frames(1);
    EXPECT_FALSE(button->pressable);
    EXPECT_EQ(Alpha(), RewardedAdsButton::UnpressableAlpha);
}

TEST_F(RewardedButton, AnotherPlacementReadyIsNotPolled) {
    ads.SetReady("interstitial", true);
    Frames(1);
    EXPECT_FALSE(button->pressable);
}

TEST_F(RewardedButton, DisabledItFadesOutWithinAFifthOfASecondAndStopsFollowing) {
    // Made ready first and left so, which gives the button every reason to light up again if it
    // still polled after Disable.
    ads.SetReady(Placement, true);
    Frames(1);
    rewarded->Disable();
    // No frame has run since Disable, so the press is refused at once and only the fade takes
    // time.
    EXPECT_FALSE(button->pressable);
    Seconds(0.2);
    // One frame past the 0.2 seconds, so the fade has ended however the time divides into frames.
    Frames(1);
    EXPECT_EQ(Alpha(), 0);
    Frames(10);
    EXPECT_EQ(Alpha(), 0) << "readiness no longer draws it";
    EXPECT_FALSE(button->pressable);

    rewarded->OnAdsReady(Placement);
    EXPECT_TRUE(button->pressable) << "a ready callback for its placement still reaches it";
    rewarded->Enable();
    // The callback above left the button pressable. Polling again, it must take that back and also
    // lift the alpha from 0 to the unpressable level.
    ads.SetReady(Placement, false);
    Frames(1);
    EXPECT_FALSE(button->pressable);
    EXPECT_EQ(Alpha(), RewardedAdsButton::UnpressableAlpha);
}

TEST_F(RewardedButton, AReadyCallbackCountsOnlyForItsOwnPlacement) {
    // With polling off, only the callback can change the button, so the result is not blurred by
    // the per-frame check.
    rewarded->Disable();
    rewarded->OnAdsReady("interstitial");
    EXPECT_FALSE(button->pressable);
    // The id is compared when the callback arrives: the same call that was ignored above now
    // counts.
    rewarded->myPlacementId = "interstitial";
    rewarded->OnAdsReady("interstitial");
    EXPECT_TRUE(button->pressable);
}

TEST_F(RewardedButton, OnlyAFinishedVideoRaisesTheEventAndAFailedOneWarnsOnce) {
    struct Case {
        AdShowResult result;
        int raised;
        int warnings;
    };
    for (const Case test : {Case{AdShowResult::Finished, 1, 0}, Case{AdShowResult::Skipped, 0, 0},
                            Case{AdShowResult::Failed, 0, 1}}) {
        SCOPED_TRACE(Platform::AdShowResultName(test.result));
        // The cases share one fixture, so the count of the previous one must be cleared.
        watched = 0;
        Platform::LogCapture log;
        // Whatever the placement: the event names none.
        ads.SendFinish("anyPlacement", test.result);
        EXPECT_EQ(watched, test.raised);
        EXPECT_EQ(log.Count(Platform::LogLevel::Warning), test.warnings);
        if (test.warnings > 0) {
            EXPECT_EQ(log.Lines().front().text, "The ad did not finish due to an error.");
        }
    }
}

TEST_F(RewardedButton, AResultOutsideTheServicesThreeIsRejected) {
    EXPECT_THROW(rewarded->OnAdsDidFinish(Placement, static_cast<AdShowResult>(7)), std::out_of_range);
    // The throw comes before any reward is given.
    EXPECT_EQ(watched, 0);
}

TEST_F(RewardedButton, TheOtherCallbacksChangeNothing) {
    ads.SendStart(Placement);
    ads.SendError("no fill");
    EXPECT_EQ(watched, 0);
    EXPECT_FALSE(button->pressable);
}

// The tap, with the game controller that presses the button.
class RewardedTap : public Support::SceneFixture {};

TEST_F(RewardedTap, ATapGivesTwoLightPulsesAndAsksForTheVideoAFifthOfASecondLater) {
    SetStoreInt(Constants::VibrationOn, 0); // on
    StartGame();
    Seconds(0.5);
    auto* rewarded =
        game.controller->hud.levelOverDoubleButton->GetObject().GetComponent<RewardedAdsButton>();
    ASSERT_NE(rewarded, nullptr);
    // Starting the game may already have pulsed, so the test compares the counter's growth and not
    // its value.
    const int64_t before = haptics.Counters().light;
    rewarded->Tapped();
    EXPECT_EQ(haptics.Counters().light - before, 2);
    EXPECT_TRUE(game.controller->GetState().buttonAnimating);
    // The two waits bracket the fifth of a second: nothing asked for at 0.15 s, the video asked
    // for by 0.25 s. The list compared at the end also shows that it was asked for exactly once.
    Seconds(0.15);
    EXPECT_TRUE(ads.Shows().empty());
    Seconds(0.1);
    EXPECT_EQ(ads.Shows(), std::vector<std::string>{Placement});
}

} // namespace
