// The bomb as a 60 Hz screen shows it, in the real game scene: drawn between fixed steps, it moves
// on every frame of its flight, and drawing changes nothing of what the game decides.

#include "ball/Ball.h"
#include "characters/Autopilot.h"
#include "flow/GameController.h"
#include "platform/app/HeadlessLoop.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/graphics/PoseSnapshot.h"
#include "platform/physics/RigidBody.h"
#include "tools/GameSession.h"
#include "tools/Snapshot.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Project::Scripts;

namespace {

std::unique_ptr<GameSession> OpenRally(bool drawn) {
    GameOptions options;
    options.save = ":memory:";
    options.seed = 4;
    options.resetMode = DataResetMode::AllButLevel;
    options.debugLevel = 2; // after the tutorial
    GameSession::Opened opened = GameSession::Open(options);
    EXPECT_NE(opened.session, nullptr) << opened.error;
    if (!opened.session) {
        return nullptr;
    }
    if (drawn) {
        opened.session->GetEngine().RecordStepMotion();
    }
    opened.session->Start();
    Autopilot& pilot = opened.session->GetEngine().System<Autopilot>();
    pilot.SetSkill(0.9f);
    pilot.Enable();
    return std::move(opened.session);
}

// The bomb in flight along the court, not paused, swelling or held in a hand.
const Ball* Flying(GameSession& session) {
    const Ball* ball = session.Controller()->GetState().theBall;
    if (!ball || ball->BallPaused()) {
        return nullptr;
    }
    const auto* body = ball->GetObject().GetComponent<Platform::RigidBody>();
    return body && !body->IsKinematic() && std::abs(body->GetVelocity().z) > 1.0f ? ball : nullptr;
}

TEST(BombDrawnMotion, TheFlyingBombIsDrawnSomewhereNewOnEveryFrame) {
    std::unique_ptr<GameSession> session = OpenRally(true);
    ASSERT_NE(session, nullptr);
    Platform::Engine& engine = session->GetEngine();
    Platform::PoseSnapshot poses;
    const Ball* last = nullptr;
    Platform::Vec3 drawnBefore{0.0f};
    Platform::Vec3 standingBefore{0.0f};
    int flyingFrames = 0;
    int standingRepeats = 0;
    for (int frame = 0; frame < 60 * 25; ++frame) {
        session->Loop().RunFrames(1);
        poses.Capture(engine);
        const Ball* ball = Flying(*session);
        if (!ball) {
            last = nullptr;
            continue;
        }
        const Platform::Object& bomb = ball->GetObject();
        Platform::Vec3 drawn = poses.Position(bomb);
        Platform::Vec3 standing = bomb.GetPosition();
        if (ball == last) {
            ++flyingFrames;
            EXPECT_GT(glm::distance(drawn, drawnBefore), 1e-3f) << "frame " << frame;
            standingRepeats += standing == standingBefore ? 1 : 0;
        }
        last = ball;
        drawnBefore = drawn;
        standingBefore = standing;
    }
    EXPECT_GT(flyingFrames, 300) << "a rally or more";
    // Where the game has it, the bomb stands still on every sixth frame.
    EXPECT_GT(standingRepeats, flyingFrames / 8);
}

TEST(BombDrawnMotion, DrawingEveryFrameChangesNothingTheGameDecides) {
    // One game at a time: the game's controllers are singletons.
    auto play = [](bool drawn) {
        std::vector<std::string> seconds;
        std::unique_ptr<GameSession> session = OpenRally(drawn);
        if (!session) {
            return seconds;
        }
        Platform::PoseSnapshot poses;
        for (int second = 0; second < 30; ++second) {
            for (int frame = 0; frame < 60; ++frame) {
                session->Loop().RunFrames(1);
                if (drawn) {
                    poses.Capture(session->GetEngine());
                    if (const Ball* ball = Flying(*session)) {
                        (void)poses.LocalToWorld(ball->GetObject());
                    }
                }
            }
            seconds.push_back(Snapshot::Write(*session));
        }
        return seconds;
    };
    std::vector<std::string> drawn = play(true);
    std::vector<std::string> undrawn = play(false);
    ASSERT_EQ(drawn.size(), 30u);
    EXPECT_EQ(drawn, undrawn);
}

} // namespace
