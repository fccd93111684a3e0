#include "platform/services/AdsStandIn.h"

#include "platform/core/Engine.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/IRewardedAdsListener.h"
#include "platform/services/RecordingRewardedAds.h"
#include "support/EngineFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Platform;

namespace {

constexpr const char* Placement = "rewardedVideo";

// Writes every callback as one line: "ready rewardedVideo", "finish rewardedVideo skipped", ...
class JournalListener : public IRewardedAdsListener {
public:
    std::vector<std::string> lines;
    // Runs inside the finish callback, after its line is stored, so a test can call back into the
    // ads from there. Left empty it does nothing.
    std::function<void(AdShowResult)> onFinish;

    // The id arrives as a view, so it is copied into the line and the journal does not depend on
    // how long the caller's text lives.
    void OnAdsReady(std::string_view placementId) override {
        lines.push_back("ready " + std::string(placementId));
    }
    // The line leaves out the placement. A test that needs to know which one failed reads it from
    // the finish line.
    void OnAdsDidError(std::string_view) override { lines.push_back("error"); }
    void OnAdsDidStart(std::string_view placementId) override {
        lines.push_back("start " + std::string(placementId));
    }
    void OnAdsDidFinish(std::string_view placementId, AdShowResult result) override {
        lines.push_back("finish " + std::string(placementId) + " " + std::string(AdShowResultName(result)));
        if (onFinish) {
            onFinish(result);
        }
    }
    void Clear() { lines.clear(); }
};

// The game's kind of listener: a component that registers once and never leaves.
class ListenerComponent final : public Component, public JournalListener {};

// The base class builds the engine first, then ads and listener are initialised, and only then
// does the constructor body run. That is why the body can use both although they are declared
// below it.
class AdsStandInTest : public Support::EngineFixture {
protected:
    AdsStandInTest() {
        // The ads must not care: a knock-out's slow motion or a pause may be on while a video plays.
        engine.time.timeScale = 0.0f;
        ads.AddPlacement(Placement);
        ads.AddListener(listener);
    }

    // Runs frames until the video can be shown, up to a limit of 10.0, then empties the journal so
    // that a test sees only what follows. In a forced mode the video is ready at once and its
    // notice may still be queued here; the Show that comes next makes that notice stale, so it
    // does not turn up in the expected lines.
    void WaitUntilReady() {
        ASSERT_TRUE(loop.RunUntil([&] { return ads.IsReady(Placement); }, 10.0));
        listener.Clear();
    }

    AdsStandIn& ads = engine.System<AdsStandIn>();
    JournalListener listener;
};

TEST_F(AdsStandInTest, BecomesReadyAMomentAfterStartUpInUnscaledTime) {
    // Stops 0.1 short of the load time, then goes 0.1 past it. The margin on both sides keeps the
    // result independent of where a single frame happens to fall.
    Seconds(AdsStandIn::LoadSeconds - 0.1);
    EXPECT_FALSE(ads.IsReady(Placement));
    EXPECT_TRUE(listener.lines.empty());
    Seconds(0.2);
    EXPECT_TRUE(ads.IsReady(Placement));
    EXPECT_FALSE(ads.IsReady("interstitial")) << "only placements that were added exist";
    EXPECT_EQ(listener.lines, std::vector<std::string>{"ready rewardedVideo"});
    EXPECT_EQ(engine.time.time, 0.0) << "no game time passed";
}

TEST_F(AdsStandInTest, NeverModeNeverBecomesReadyAndAShowFails) {
    ads.SetMode(AdsStandInMode::Never);
    // As long as the limit WaitUntilReady gives to a load that does complete.
    Seconds(10.0);
    EXPECT_FALSE(ads.IsReady(Placement));
    EXPECT_TRUE(listener.lines.empty());
    // A show without a video still answers: an error first, then a finish with the result failed.
    // Code that waits for the finish callback is therefore not left hanging.
    ads.Show(Placement);
    Frames(1);
    EXPECT_EQ(listener.lines, (std::vector<std::string>{"error", "finish rewardedVideo failed"}));
    EXPECT_FALSE(ads.Overlay().showing);
}

TEST_F(AdsStandInTest, NeverModeWithdrawsAReadinessNotYetAnnounced) {
    // Gives the start-up load time to complete and clears its notice. The only notice that could
    // still turn up below is the one queued by the switch to Finish.
    Seconds(2.0);
    listener.Clear();
    ads.SetMode(AdsStandInMode::Never);
    ads.SetMode(AdsStandInMode::Finish); // ready again at once: its notice is queued
    ads.SetMode(AdsStandInMode::Never);
    Frames(1);
    EXPECT_FALSE(ads.IsReady(Placement));
    EXPECT_TRUE(listener.lines.empty()) << "a stale ready notice is not delivered";
}

// The rows share one AdsStandIn, so each begins in the state the row before left: video used up,
// mode back to Ready. The Ready rows therefore wait for a real load, while the forced ones are
// ready at once.
TEST_F(AdsStandInTest, EachOutcomeReachesTheListener) {
    struct Case {
        const char* name;
        AdsStandInMode mode;
        bool skipWhenAllowed;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"watched to the end",
         AdsStandInMode::Ready,
         false,
         {"start rewardedVideo", "finish rewardedVideo finished"}},
        {"skipped from the overlay",
         AdsStandInMode::Ready,
         true,
         {"start rewardedVideo", "finish rewardedVideo skipped"}},
        {"forced finish",
         AdsStandInMode::Finish,
         false,
         {"start rewardedVideo", "finish rewardedVideo finished"}},
        {"forced skip", AdsStandInMode::Skip, false, {"start rewardedVideo", "finish rewardedVideo skipped"}},
        {"forced failure", AdsStandInMode::Fail, false, {"error", "finish rewardedVideo failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads.SetMode(c.mode);
        WaitUntilReady();
        ads.Show(Placement);
        if (c.skipWhenAllowed) {
            // Skip is refused until the overlay offers it, so frames must run first.
            ASSERT_TRUE(loop.RunUntil([&] { return ads.Overlay().skipAvailable; }, 10.0));
            EXPECT_TRUE(ads.Skip());
        }
        // Waits for a number of lines, not for a time, because a watched video runs its full
        // length and a forced one ends within a frame. The comparison is >= so that a surplus line
        // also ends the wait; the extra frame after it lets late callbacks arrive, and the exact
        // comparison then catches them.
        ASSERT_TRUE(loop.RunUntil([&] { return listener.lines.size() >= c.expected.size(); }, 10.0));
        Frames(1);
        EXPECT_EQ(listener.lines, c.expected);
        EXPECT_FALSE(ads.Overlay().showing);
        EXPECT_FALSE(ads.IsReady(Placement)) << "a shown video is used up";
        EXPECT_EQ(ads.Mode(), AdsStandInMode::Ready) << "a forced outcome serves one show";
    }
}

TEST_F(AdsStandInTest, TheCountdownRunsInUnscaledTimeAndSkipWaitsForItsMoment) {
    WaitUntilReady();
    ads.Show(Placement);
    // The overlay is up as soon as Show returns, with the full time left, although the start
    // callback waits for the next frame.
    EXPECT_TRUE(ads.Overlay().showing);
    EXPECT_EQ(ads.Overlay().placementId, Placement);
    EXPECT_FLOAT_EQ(ads.Overlay().secondsLeft, static_cast<float>(AdsStandIn::ShowSeconds));
    EXPECT_FALSE(ads.Skip()) << "skip is not offered at once";

    Seconds(AdsStandIn::SkipAfterSeconds - 0.1);
    EXPECT_FALSE(ads.Overlay().skipAvailable);
    EXPECT_FALSE(ads.Skip());
    const float before = ads.Overlay().secondsLeft;
    EXPECT_LT(before, AdsStandIn::ShowSeconds);
    Seconds(0.2);
    EXPECT_TRUE(ads.Overlay().skipAvailable);
    EXPECT_LT(ads.Overlay().secondsLeft, before);

    // The two waits so far add up to SkipAfterSeconds + 0.1. This one brings the total to
    // ShowSeconds - 0.2, so the video must still run, and the 0.2 after it reaches the end.
    Seconds(AdsStandIn::ShowSeconds - AdsStandIn::SkipAfterSeconds - 0.3);
    EXPECT_TRUE(ads.Overlay().showing) << "not over before its time";
    EXPECT_EQ(listener.lines, std::vector<std::string>{"start rewardedVideo"});
    Seconds(0.2);
    EXPECT_FALSE(ads.Overlay().showing);
    EXPECT_EQ(listener.lines.back(), "finish rewardedVideo finished");
    EXPECT_FALSE(ads.Skip()) << "nothing left to skip";
}

TEST_F(AdsStandInTest, CallbacksComeInTheNextFrameNotInsideTheCall) {
    ads.SetMode(AdsStandInMode::Finish);
    EXPECT_TRUE(ads.IsReady(Placement)) << "a forced outcome needs no loading";
    ads.Show(Placement);
    EXPECT_TRUE(listener.lines.empty());
    Frames(1);
    // Start and finish arrive in the same frame. The ready notice queued by SetMode is not among
    // them, as the show had already used the video.
    EXPECT_EQ(listener.lines.size(), 2u);
}

TEST_F(AdsStandInTest, AnotherVideoLoadsAfterEachShow) {
    ads.SetMode(AdsStandInMode::Skip);
    ads.Show(Placement);
    Frames(1);
    listener.Clear();
    // The forced skip served its one show, so the mode is Ready again and the next video takes the
    // full load time.
    Seconds(AdsStandIn::LoadSeconds - 0.1);
    EXPECT_FALSE(ads.IsReady(Placement));
    Seconds(0.2);
    EXPECT_TRUE(ads.IsReady(Placement));
    EXPECT_EQ(listener.lines, std::vector<std::string>{"ready rewardedVideo"});
}

TEST_F(AdsStandInTest, AListenerMayShowAgainFromItsFinishCallback) {
    ads.SetMode(AdsStandInMode::Fail);
    int finishes = 0;
    // The Show in here queues new callbacks while the old ones are being delivered. They must wait
    // for the next frame: finishes is 1 after the first frame and 2 after the second. The check
    // for the first finish stops the chain, which would otherwise go on with one failure a frame.
    listener.onFinish = [&](AdShowResult) {
        if (++finishes == 1) {
            ads.Show(Placement); // not ready any more: this one fails too, a frame later
        }
    };
    ads.Show(Placement);
    Frames(1);
    EXPECT_EQ(finishes, 1);
    Frames(1);
    EXPECT_EQ(finishes, 2);
    // A forced failure counts as a show because a video was there to use; a show with none ready
    // does not count.
    EXPECT_EQ(ads.ShowCount(), 1) << "the second show found no video";
}

TEST_F(AdsStandInTest, UnknownPlacementsAndASecondShowAreRefused) {
    WaitUntilReady();
    ads.Show("interstitial");
    Frames(1);
    EXPECT_EQ(listener.lines, (std::vector<std::string>{"error", "finish interstitial failed"}));
    EXPECT_TRUE(ads.IsReady(Placement)) << "the failed show used nothing up";

    listener.Clear();
    ads.Show(Placement);
    ads.Show(Placement);
    Frames(1);
    // A show during a show gets an error but no finish. A finish line for this placement would
    // look like the end of the video that is still running.
    EXPECT_EQ(listener.lines, (std::vector<std::string>{"start rewardedVideo", "error"}));
    EXPECT_TRUE(ads.Overlay().showing) << "the first show runs on";
}

TEST_F(AdsStandInTest, AListenerWhoseObjectIsGoneIsDroppedAcrossASceneLoad) {
    engine.RegisterScene("court", [](Engine& e) { e.GetScene().CreateObject("button"); });
    Object& button = Make("button");
    auto& component = button.AddComponent<ListenerComponent>();
    ads.AddListener(component);
    // The component is destroyed without RemoveListener, so the ads have to find out by themselves
    // that it is gone. Its address is not enough to tell by, since the new component may get the
    // same one.
    engine.GetScene().Destroy(button);
    Frames(1); // freed at the end of this frame
    engine.LoadSceneNow("court");
    Object& reborn = *engine.GetScene().Find("button");
    auto& fresh = reborn.AddComponent<ListenerComponent>(); // quite likely where the freed one lived
    ads.AddListener(fresh);

    ads.SetMode(AdsStandInMode::Finish);
    ads.Show(Placement);
    Frames(1); // a call on the freed listener would trip the address sanitizer
    const std::vector<std::string> expected = {"start rewardedVideo", "finish rewardedVideo finished"};
    EXPECT_EQ(fresh.lines, expected) << "the ready notice went stale when the show used the video";
    // The fixture's listener belongs to no scene object, so the scene load leaves it registered.
    EXPECT_EQ(listener.lines, expected);
}

TEST_F(AdsStandInTest, ARemovedListenerHearsNothing) {
    JournalListener other;
    ads.AddListener(other);
    ads.AddListener(other);
    ads.RemoveListener(listener);
    // This clears only the fixture's listener, so the ready line stays in the journal of the other
    // one.
    WaitUntilReady();
    EXPECT_TRUE(listener.lines.empty());
    EXPECT_EQ(other.lines, std::vector<std::string>{"ready rewardedVideo"}) << "added twice, called once";
}

TEST_F(AdsStandInTest, TheServicesHandOutTheStandInUnlessADoubleTakesItsPlace) {
    auto& services = engine.System<DeviceServices>();
    // The cast gives both sides the interface's type, so the same base address is compared.
    EXPECT_EQ(&services.Ads(), static_cast<IRewardedAds*>(&ads));
    RecordingRewardedAds recording;
    services.SetAds(&recording);
    services.Ads().Show(Placement);
    EXPECT_EQ(recording.Shows(), std::vector<std::string>{Placement});
    EXPECT_EQ(ads.ShowCount(), 0);
}

TEST(RecordingRewardedAds, SendsWhatTheTestSaysAtOnce) {
    RecordingRewardedAds ads;
    JournalListener listener;
    ads.AddListener(listener);
    EXPECT_FALSE(ads.IsReady(Placement));
    // SetReady changes only what IsReady answers. The journal below holds a single ready line, and
    // that one comes from SendReady.
    ads.SetReady(Placement, true);
    EXPECT_TRUE(ads.IsReady(Placement));
    ads.SendReady(Placement);
    ads.SendStart(Placement);
    ads.SendFinish(Placement, AdShowResult::Skipped);
    ads.SetReady(Placement, false);
    EXPECT_FALSE(ads.IsReady(Placement));
    EXPECT_EQ(listener.lines, (std::vector<std::string>{"ready rewardedVideo", "start rewardedVideo",
                                                        "finish rewardedVideo skipped"}));
}

} // namespace
