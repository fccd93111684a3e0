// Start-up of the analytics and social SDKs on the engine's stand-ins, and the social SDK's pause.

#include "flow/AnalyticsController.h"

#include "platform/core/LogCapture.h"
#include "platform/services/AnalyticsStandIn.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/SocialStandIn.h"
#include "support/SceneFixture.h"

using Platform::LogCapture;
using Platform::LogLevel;
using Project::Scripts::AnalyticsController;
using Project::Scripts::GameController;

namespace {

class AnalyticsControllerTest : public Support::SceneFixture {
protected:
    Platform::SocialStandIn& Social() { return engine.System<Platform::DeviceServices>().DesktopSocial(); }
    Platform::AnalyticsStandIn& Analytics() {
        return engine.System<Platform::DeviceServices>().DesktopAnalytics();
    }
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
    ASSERT_NE(AnalyticsController::Instance, nullptr) << "the scene makes one";
    EXPECT_TRUE(AnalyticsController::Instance->GetObject().IsPersistent());
}

TEST_F(AnalyticsControllerTest, AFailedSocialStartUpIsLoggedAndTheGameRunsOn) {
    // Has to come before StartGame, which already asks the SDK to initialise.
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
    // One second at scale 1 should add about 1.0; asking for 0.9 leaves room for frame rounding.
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
    // Exact equality holds because a frame at scale 0 adds nothing to the time.
    EXPECT_EQ(engine.time.time, hiddenAt);
    ASSERT_TRUE(Social().SimulateGameShown(true));
    EXPECT_EQ(engine.time.timeScale, 1.0f);
    Seconds(0.5);
    EXPECT_GT(engine.time.time, hiddenAt + 0.4);
}

TEST_F(AnalyticsControllerTest, AControllerInALaterSceneOnlyActivatesAndStaysBesideTheFirst) {
    StartGame();
    Frames(1);
    AnalyticsController* first = AnalyticsController::Instance;
    ASSERT_NE(first, nullptr);
    // The scene makes its own on the first load alone; a later one is put there by hand.
    AnalyticsController* later = nullptr;
    // Runs inside the second StartGame and writes to the local above through a reference, so that
    // local has to outlive the call.
    configure = [&](GameController&) {
        later = &Make("Analytics Controller").AddComponent<AnalyticsController>();
    };
    StartGame();
    Frames(1);
    ASSERT_NE(later, nullptr);
    EXPECT_FALSE(first->IsDestroyed()) << "kept across the load";
    EXPECT_EQ(AnalyticsController::Instance, first);
    EXPECT_TRUE(later->GetObject().IsPersistent());
    EXPECT_EQ(Social().InitialiseCount(), 1);
    // One activation came from each controller, though the social SDK, already up, was not
    // initialised again. Analytics counts a request from both controllers.
    EXPECT_EQ(Social().ActivationCount(), 2);
    EXPECT_EQ(Analytics().InitialiseCount(), 2);
}

} // namespace
