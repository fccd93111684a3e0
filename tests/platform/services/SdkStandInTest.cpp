#include "platform/core/LogCapture.h"
#include "platform/services/AnalyticsStandIn.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/SocialStandIn.h"
#include "support/EngineFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace Platform;

namespace {

class SdkStandInTest : public Support::EngineFixture {
protected:
    LogCapture quiet; // the stand-ins' lines stay out of the test output
    // A common face for two unrelated classes whose Initialise signatures differ, so a test can
    // loop over them.
    struct Sdk {
        const char* name;
        std::function<void(std::function<void()>)> initialise;
        std::function<bool()> isInitialised;
        std::function<void(bool)> setFail;
        std::function<int()> activations;
        std::function<void()> activate;
    };

    // The functions hold references to systems owned by the fixture's engine, so the table must
    // not outlive the test. Social initialisation takes a second callback, which is left empty
    // here.
    std::vector<Sdk> BothSdks() {
        auto& analytics = engine.System<AnalyticsStandIn>();
        auto& social = engine.System<SocialStandIn>();
        return {
            {"Analytics SDK", [&analytics](auto done) { analytics.Initialise(std::move(done)); },
             [&analytics] { return analytics.IsInitialised(); },
             [&analytics](bool fail) { analytics.SetFailInitialisation(fail); },
             [&analytics] { return analytics.ActivationCount(); },
             [&analytics] {
                 analytics.ActivateApp();
             }},
            {"Social SDK", [&social](auto done) { social.Initialise(std::move(done), {}); },
             [&social] { return social.IsInitialised(); },
             [&social](bool fail) { social.SetFailInitialisation(fail); },
             [&social] { return social.ActivationCount(); },
             [&social] {
                 social.ActivateApp();
             }},
        };
    }
};

TEST_F(SdkStandInTest, InitialisationCompletesInTheNextFrameWithOneLogLine) {
    for (const Sdk& sdk : BothSdks()) {
        SCOPED_TRACE(sdk.name);
        LogCapture log;
        int calls = 0;
        bool initialisedInCallback = false;
        // Captures locals by reference, which works because the callback fires during Frames
        // below, within the same round of the loop.
        sdk.initialise([&] {
            ++calls;
            initialisedInCallback = sdk.isInitialised();
            sdk.activate(); // what the game does from its callback
        });
        EXPECT_FALSE(sdk.isInitialised()) << "a real SDK answers later";
        EXPECT_EQ(calls, 0);
        Frames(1);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(initialisedInCallback);
        EXPECT_EQ(sdk.activations(), 1);
        // Activation ran inside the callback too, so a single line also means that activating adds
        // none.
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Information, std::string(sdk.name) + " stand-in initialised"));
        Frames(3);
        EXPECT_EQ(calls, 1) << "called back once";
    }
}

// A failure is told by calling back while IsInitialised is still false. The second half turns the
// failure off and shows that the same object can then initialise.
TEST_F(SdkStandInTest, TheFailureModeCallsBackUninitialisedAndLogsNothing) {
    for (const Sdk& sdk : BothSdks()) {
        SCOPED_TRACE(sdk.name);
        LogCapture log;
        sdk.setFail(true);
        int calls = 0;
        sdk.initialise([&] {
            ++calls;
            EXPECT_FALSE(sdk.isInitialised());
        });
        Frames(2);
        EXPECT_EQ(calls, 1) << "the game learns of the failure through its callback";
        EXPECT_FALSE(sdk.isInitialised());
        EXPECT_TRUE(log.Lines().empty()) << "the failure line is the game's to write";

        sdk.setFail(false);
        sdk.initialise({}); // an empty callback is allowed
        Frames(1);
        EXPECT_TRUE(sdk.isInitialised());
    }
}

// The second request is made from inside the first one's callback. It must wait for the following
// frame, so after one frame the counts are 1 and 0, after two 1 and 1.
TEST_F(SdkStandInTest, ASecondInitialisationWaitsForItsOwnCompletion) {
    auto& social = engine.System<SocialStandIn>();
    int first = 0;
    int second = 0;
    social.Initialise(
        [&] {
            ++first;
            social.Initialise([&] { ++second; }, {});
        },
        {});
    Frames(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    Frames(1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(social.InitialiseCount(), 2);
}

TEST_F(SdkStandInTest, TheSocialSdkHidesAndShowsTheGameThroughItsCallback) {
    auto& social = engine.System<SocialStandIn>();
    EXPECT_FALSE(social.SimulateGameShown(false)) << "no callback given yet";
    std::vector<bool> shown;
    social.Initialise({}, [&](bool isGameShown) {
        shown.push_back(isGameShown);
        engine.time.timeScale = isGameShown ? 1.0f : 0.0f;
    });
    // No frame has run since Initialise, so the visibility callback is usable before
    // initialisation completes.
    EXPECT_TRUE(social.SimulateGameShown(false));
    const double frozen = engine.time.time;
    Frames(10);
    // Exact equality holds because a time scale of 0 adds nothing to the clock, however many
    // frames run.
    EXPECT_EQ(engine.time.time, frozen);
    EXPECT_TRUE(social.SimulateGameShown(true));
    Frames(10);
    EXPECT_GT(engine.time.time, frozen);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

// Sets the flag through the services and reads it from the social system directly, which shows
// that both lead to the same object. The analytics flag must stay off.
TEST_F(SdkStandInTest, AutomaticEventLoggingIsAFlagEachSdkKeeps) {
    auto& services = engine.System<DeviceServices>();
    EXPECT_FALSE(services.Social().IsAutoLoggingAppEvents());
    services.Social().SetAutoLogAppEvents(true);
    EXPECT_TRUE(engine.System<SocialStandIn>().IsAutoLoggingAppEvents());
    EXPECT_FALSE(services.Analytics().IsAutoLoggingAppEvents());
}

} // namespace
