// Start-up of the analytics and social SDKs on the engine's stand-ins, and the social SDK's pause.

#include "flow/AnalyticsController.h"

#include "platform/core/LogCapture.h"
#include "platform/services/AnalyticsStandIn.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/SocialStandIn.h"
#include "support/GameFixture.h"

using Platform::LogCapture;
using Platform::LogLevel;
using Project::Scripts::AnalyticsController;
using Project::Scripts::GameController;

namespace {

class AnalyticsControllerTest : public Support::GameFixture {
protected:
    AnalyticsControllerTest() {
        configure = [this](GameController&) {
            made.push_back(&Make("Analytics Controller").AddComponent<AnalyticsController>());
        };
    }

    Platform::SocialStandIn& Social() { return engine.System<Platform::DeviceServices>().DesktopSocial(); }
    Platform::AnalyticsStandIn& Analytics() {
        return engine.System<Platform::DeviceServices>().DesktopAnalytics();
    }

    std::vector<AnalyticsController*> made;
};

TEST_F(AnalyticsControllerTest, StartsBothSdksAndActivatesTheAppOnceTheSocialOneIsUp) {
    StartGame();
    EXPECT_EQ(Social().InitialiseCount(), 1);
    EXPECT_EQ(Analytics().InitialiseCount(), 1);
    EXPECT_EQ(Social().ActivationCount(), 0) << "not before its initialisation completes";
    Frames(1);
    EXPECT_TRUE(Social().IsInitialised());
    EXPECT_TRUE(Analytics().IsInitialised());
    EXPECT_EQ(Social().ActivationCount(), 1);
    EXPECT_TRUE(Social().IsAutoLoggingAppEvents());
    EXPECT_EQ(AnalyticsController::Instance, made.front());
    EXPECT_TRUE(made.front()->GetObject().IsPersistent());
}

TEST_F(AnalyticsControllerTest, AFailedSocialStartUpIsLoggedAndTheGameRunsOn) {
    // The failure has to be set before StartGame, because the controller asks for the
    // initialisation during it. The log capture must be in place by then too.
    Social().SetFailInitialisation(true);
    LogCapture log;
    StartGame();
    Frames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to Initialize the Social SDK"));
    EXPECT_EQ(Social().ActivationCount(), 0);
    EXPECT_FALSE(Social().IsAutoLoggingAppEvents());
    EXPECT_TRUE(Analytics().IsInitialised()) << "the other SDK is not held back";
    const double before = engine.time.time;
    Seconds(1.0);
    EXPECT_EQ(engine.time.timeScale, 1.0f);
    // Shows that the clock really advances; a time scale of 1 alone would not prove it. The margin
    // of 0.1 s allows for whole frames.
    EXPECT_GT(engine.time.time, before + 0.9);
    EXPECT_TRUE(game.tapToServeText->GetObject().IsActiveInHierarchy());
}

TEST_F(AnalyticsControllerTest, GameTimeStandsStillWhileTheSocialSdkHidesTheGame) {
    StartGame();
    Frames(1);
    ASSERT_TRUE(Social().SimulateGameShown(false));
    EXPECT_EQ(engine.time.timeScale, 0.0f);
    const double hiddenAt = engine.time.time;
    Seconds(0.5);
    // Exact equality is right here: with a time scale of 0, no frame adds anything to the game's
    // time.
    EXPECT_EQ(engine.time.time, hiddenAt);
    ASSERT_TRUE(Social().SimulateGameShown(true));
    EXPECT_EQ(engine.time.timeScale, 1.0f);
    Seconds(0.5);
    EXPECT_GT(engine.time.time, hiddenAt + 0.4);
}

TEST_F(AnalyticsControllerTest, AControllerInALaterSceneOnlyActivatesAndStaysBesideTheFirst) {
    StartGame();
    Frames(1);
    // A second StartGame loads the scene anew and adds a second controller, while the first lives
    // on because its object is persistent.
    StartGame();
    Frames(1);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_FALSE(made[0]->IsDestroyed()) << "kept across the load";
    EXPECT_EQ(AnalyticsController::Instance, made[0]);
    EXPECT_TRUE(made[1]->GetObject().IsPersistent());
    EXPECT_EQ(Social().InitialiseCount(), 1);
    // The social SDK is already up, so the second controller skips its initialisation and only
    // activates the app again. Analytics has no such check and is initialised once per controller.
    EXPECT_EQ(Social().ActivationCount(), 2);
    EXPECT_EQ(Analytics().InitialiseCount(), 2);
}

} // namespace
