// The level-over screen on the real scene, headless, with its save store in a file: the game killed
// at moments of a payout keeps the new level with all its coins, and a rewarded video covers the game
// while it plays, as on a phone, so that its screen pays once.

#include "characters/Autopilot.h"
#include "flow/Constants.h"
#include "flow/GameController.h"
#include "platform/app/HeadlessLoop.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/services/AdsStandIn.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/SaveStore.h"
#include "platform/services/SaveStoreFolder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tools/GameSession.h"

#include <csignal>
#include <sys/wait.h>

using namespace Project::Scripts;

namespace {

struct SavedRecord {
    int32_t level = -1;
    std::string currency;
};

class PayoutSession : public SaveStoreSupport::SaveFolderTest {
protected:
    // A session on the store at File(), at the level-over screen of a won first match.
    std::unique_ptr<GameSession> WonMatch() {
        GameOptions options;
        options.save = File().string();
        options.seed = 2;
        GameSession::Opened opened = GameSession::Open(options);
        EXPECT_NE(opened.session, nullptr) << opened.error;
        if (!opened.session) {
            return nullptr;
        }
        GameSession& session = *opened.session;
        session.Start();
        auto& autopilot = session.GetEngine().System<Autopilot>();
        autopilot.SetSkill(1.0f);
        autopilot.Enable();
        const bool over = session.Loop().RunUntil(
            [&] { return session.Controller()->GetState().gameState == GameSate::OverUI; }, 600.0);
        EXPECT_TRUE(over);
        EXPECT_TRUE(session.Controller()->GetState().levelCompleted) << "the autopilot wins at skill 1";
        autopilot.Disable();
        return std::move(opened.session);
    }

    // A finger on the object's centre: through every canvas, and whatever covers them.
    static Platform::TapOutcome Tap(GameSession& session, const Platform::Object& object) {
        Platform::Canvas& canvas = *session.Parts().hud.canvas;
        const auto& rect = *object.GetComponent<Platform::RectTransform>();
        return session.GetEngine()
            .System<Platform::UiSystem>()
            .TapScreen(canvas.CanvasToScreen(rect.GetCanvasCentre()))
            .outcome;
    }
    static Platform::TapOutcome Tap(GameSession& session, const Platform::RectTransform& rect) {
        return Tap(session, rect.GetObject());
    }

    SavedRecord OnDisk() {
        std::unique_ptr<Platform::SaveStore> store = Platform::SaveStore::Open(File());
        EXPECT_NE(store, nullptr);
        if (!store) {
            return {};
        }
        return {store->LoadInt(Constants::Level, -1), store->LoadText(Constants::Currency)};
    }

    static std::string Coins(double count) { return std::to_string(static_cast<int64_t>(count)); }
};

// The game goes to the background at every frame of a plain payout, then is killed for real at a
// few of them, right after its save: every record holds the level and the coins of before the
// reward, or the next level and every coin of it.
TEST_F(PayoutSession, AKillAtAnyMomentOfThePayoutLeavesTheNewLevelWithAllItsCoins) {
    std::unique_ptr<GameSession> session = WonMatch();
    ASSERT_NE(session, nullptr);
    GameController& controller = *session->Controller();
    const GameController::State before = controller.GetState();
    const double paid = before.currency + before.rewardCurrency;
    session->Loop().RunFor(1.6);
    ASSERT_EQ(Tap(*session, *controller.hud.levelOverNormalButton), Platform::TapOutcome::Pressed);

    std::vector<int> frames; // of the payout, the coins still flying
    for (int frame = 0; frame < 3 * 60 && controller.GetState().gameState == GameSate::OverUI; ++frame) {
        session->GetEngine().Pause(true);
        const SavedRecord saved = OnDisk();
        session->GetEngine().Pause(false);
        if (saved.level == before.level) {
            EXPECT_EQ(saved.currency, Coins(before.currency)) << "frame " << frame;
        } else {
            EXPECT_EQ(saved.level, before.level + 1) << "frame " << frame;
            EXPECT_EQ(saved.currency, Coins(paid)) << "frame " << frame;
            if (controller.GetState().currency < paid) {
                frames.push_back(frame);
            }
        }
        session->Loop().RunFrames(1);
    }
    ASSERT_GT(frames.size(), 20u) << "the saves spanned the coins' flight";
    session.reset();

    // Killed for real: a fresh game each time, stopped at the first, middle and last flying frame.
    for (int frame : {frames.front(), frames[frames.size() / 2], frames.back()}) {
        SCOPED_TRACE("killed at frame " + std::to_string(frame));
        std::filesystem::remove(File());
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            std::unique_ptr<GameSession> game = WonMatch();
            if (!game) {
                std::_Exit(3);
            }
            game->Loop().RunFor(1.6);
            Tap(*game, *game->Controller()->hud.levelOverNormalButton);
            game->Loop().RunFrames(frame);
            game->GetEngine().Pause(true);
            std::raise(SIGKILL); // no quit, no close: as a phone kills a game in the background
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        const SavedRecord saved = OnDisk();
        EXPECT_EQ(saved.level, before.level + 1);
        EXPECT_EQ(saved.currency, Coins(paid));
    }
}

// Tap the double button, then "No thanks" while the video plays: the video covers the screen, so
// the tap is lost; the watched video pays the doubled reward once, the level rises once, and the
// next level takes its taps.
TEST_F(PayoutSession, AVideoCoversTheLevelOverScreenWhileItPlaysAndItsScreenPaysOnce) {
    std::unique_ptr<GameSession> session = WonMatch();
    ASSERT_NE(session, nullptr);
    GameController& controller = *session->Controller();
    Platform::AdsStandIn& ads = session->GetEngine().System<Platform::DeviceServices>().DesktopAds();
    const GameController::State before = controller.GetState();
    session->Loop().RunFor(1.6);
    ASSERT_EQ(Tap(*session, *controller.hud.levelOverDoubleButton), Platform::TapOutcome::Pressed);
    session->Loop().RunFor(0.5);
    ASSERT_TRUE(ads.Overlay().showing);

    EXPECT_EQ(Tap(*session, *controller.hud.levelOverNormalButton), Platform::TapOutcome::Blocked);
    session->Loop().RunFor(1.0);
    EXPECT_EQ(controller.GetState().level, before.level) << "nothing taken under the video";
    EXPECT_EQ(controller.GetState().gameState, GameSate::OverUI);

    ASSERT_TRUE(session->Loop().RunUntil([&] { return !ads.Overlay().showing; }, 10.0));
    ASSERT_TRUE(
        session->Loop().RunUntil([&] { return controller.GetState().gameState == GameSate::Playing; }, 10.0));
    EXPECT_EQ(controller.GetState().level, before.level + 1);
    EXPECT_EQ(controller.GetState().currency, before.currency + 2 * before.rewardCurrency);
    EXPECT_FALSE(session->GetEngine().System<Platform::UiSystem>().IsCovered());

    ASSERT_TRUE(session->Loop().RunUntil(
        [&] {
            return Tap(*session, *controller.hud.firstInteractionButton) == Platform::TapOutcome::Pressed;
        },
        10.0))
        << "the next level's serve prompt takes its tap";
    EXPECT_EQ(controller.GetState().level, before.level + 1);
}

} // namespace
