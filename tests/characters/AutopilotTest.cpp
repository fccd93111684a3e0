// The autopilot plays through a person's controls only: it taps the serve prompt once it can and
// after its reaction time, it walks the player by the joystick's axes, and its skill decides how
// often a bomb comes back.

#include "AutopilotCourt.h"
#include "ball/Ball.h"
#include "characters/Player.h"
#include "platform/core/Object.h"
#include "platform/services/JoystickRegistry.h"

#include <glm/geometric.hpp>
#include <vector>

using namespace Project::Scripts;
using AutopilotTest::AutopilotCourt;

namespace {

constexpr int FirstMatch = 1; // after the tutorial

TEST(Autopilot, SkillIsHeldWithinZeroToOneAndSetsReactionAndAim) {
    AutopilotCourt court(1, FirstMatch, 0);
    Autopilot& pilot = court.Pilot();
    struct Case {
        float skill;
        float held;
    };
    for (const Case& test :
         {Case{-0.5f, 0.0f}, Case{0.0f, 0.0f}, Case{0.5f, 0.5f}, Case{1.0f, 1.0f}, Case{3.0f, 1.0f}}) {
        pilot.SetSkill(test.skill);
        EXPECT_EQ(pilot.Skill(), test.held) << test.skill;
    }
    pilot.SetSkill(0.0f);
    const float slow = pilot.ReactionSeconds();
    const float wide = pilot.AimError();
    pilot.SetSkill(1.0f);
    EXPECT_LT(pilot.ReactionSeconds(), slow);
    EXPECT_LT(pilot.AimError(), wide);
}

TEST(Autopilot, TapsTheServePromptOnceItCanAfterItsReactionTime) {
    for (float skill : {0.0f, 1.0f}) {
        SCOPED_TRACE(skill);
        AutopilotCourt court(3, FirstMatch, 0);
        Autopilot& pilot = court.Pilot();
        pilot.SetSkill(skill);
        pilot.Enable();
        GameController& controller = court.Controller();
        // The fade of the start covers the prompt at first: no tap gets through it.
        ASSERT_TRUE(court.RunUntil([&] { return Autopilot::ServePromptTappable(controller); }, 3.0));
        EXPECT_EQ(pilot.ServeTaps(), 0);
        const double shown = court.engine.time.unscaledTime;
        ASSERT_TRUE(court.RunUntil([&] { return pilot.ServeTaps() == 1; }, 3.0));
        EXPECT_NEAR(court.engine.time.unscaledTime - shown, pilot.ReactionSeconds(), 2.0 / 60.0);
        EXPECT_FALSE(controller.hud.firstInteractionButton->IsActiveSelf());
        EXPECT_EQ(controller.player->GetState(), PlayerState::Serve) << "the tap started the serve";
        court.loop.RunFor(1.0);
        EXPECT_EQ(pilot.ServeTaps(), 1) << "nothing more to tap";
    }
}

TEST(Autopilot, WalksThePlayerOnlyThroughTheJoystick) {
    AutopilotCourt court(5, FirstMatch, 10);
    Autopilot& pilot = court.Pilot();
    pilot.Enable();
    GameController& controller = court.Controller();
    Platform::Joystick& joystick = *court.engine.System<Platform::JoystickRegistry>().Find("joystick");
    Platform::Object& root = *controller.player->GetObject().GetParent();
    ASSERT_TRUE(court.RunUntil([&] { return controller.player->GetState() == PlayerState::Idle; }, 5.0))
        << "served";

    // Switched off, the joystick reads nothing: however the autopilot pushes, the player stays put.
    joystick.Disable();
    const Platform::Vec3 before = root.GetPosition();
    bool pushed = false;
    for (int frame = 0; frame < 180 && !pushed; ++frame) {
        court.loop.RunFrames(1);
        const Platform::Vec3 offset = pilot.Target() - root.GetPosition();
        pushed = glm::length(Platform::Vec2(offset.x, offset.z)) > 0.5f;
    }
    court.loop.RunFrames(20);
    EXPECT_TRUE(pushed) << "the bomb drew it away from where it stood";
    EXPECT_EQ(root.GetPosition(), before);
    joystick.Enable();

    // Disabled, it lets go of the stick.
    pilot.Disable();
    court.loop.RunFrames(1);
    EXPECT_EQ(joystick.Axes(), Platform::Vec2(0.0f));
}

TEST(Autopilot, TheSameSeedPlaysTheSameWay) {
    auto walk = [](uint64_t seed) {
        AutopilotCourt court(seed, FirstMatch, 5);
        court.Pilot().SetSkill(0.5f);
        court.Pilot().Enable();
        const Platform::Object& root = *court.Controller().player->GetObject().GetParent();
        std::vector<Platform::Vec3> path;
        for (int sample = 0; sample < 20; ++sample) {
            court.loop.RunFrames(30);
            path.push_back(root.GetPosition());
        }
        return path;
    };
    const std::vector<Platform::Vec3> first = walk(21);
    EXPECT_EQ(walk(21), first);
    EXPECT_NE(walk(22), first) << "the seed matters, so the comparison can tell";
}

TEST(Autopilot, OnTheTutorialWalksUpToTheHangingBombAndStrikesIt) {
    AutopilotCourt court(4, 0, 0);
    court.Pilot().Enable();
    using Side = AutopilotCourt::Side;
    Side struck = Side::None;
    for (int frame = 0; frame < 60 * 10 && struck == Side::None; ++frame) {
        struck = court.StrikingFrame();
    }
    EXPECT_EQ(struck, Side::Player);
    EXPECT_EQ(court.Pilot().ServeTaps(), 0) << "the tutorial has no serve prompt";
}

TEST(Autopilot, ASkilledOneReturnsServesThatAHopelessOneMisses) {
    // The player serves and the opponent at its best sends it back: does the player's racket strike
    // it next, before the round is over or the opponent strikes again? Seeds where the opponent
    // misses the serve are left out.
    using Side = AutopilotCourt::Side;
    struct Tally {
        int tried = 0;
        int returned = 0;
    };
    auto play = [](float skill) {
        Tally tally;
        for (uint64_t seed = 1; seed <= 10; ++seed) {
            AutopilotCourt court(seed, FirstMatch, GameController::MaxDifficulty);
            court.Pilot().SetSkill(skill);
            court.Pilot().Enable();
            std::vector<Side> strikes;
            for (int frame = 0; frame < 60 * 20 && strikes.size() < 3; ++frame) {
                if (court.Score().playersScore + court.Score().opponentScore > 0) {
                    break;
                }
                if (Side side = court.StrikingFrame(); side != Side::None) {
                    strikes.push_back(side);
                }
            }
            if (strikes.size() < 2 || strikes[0] != Side::Player || strikes[1] != Side::Opponent) {
                continue;
            }
            ++tally.tried;
            tally.returned += strikes.size() == 3 && strikes[2] == Side::Player ? 1 : 0;
        }
        return tally;
    };
    const Tally skilled = play(1.0f);
    const Tally hopeless = play(0.0f);
    ASSERT_GE(skilled.tried, 6);
    ASSERT_GE(hopeless.tried, 6);
    EXPECT_GE(skilled.returned * 10, skilled.tried * 8) << skilled.returned << " of " << skilled.tried;
    EXPECT_LE(hopeless.returned * 10, hopeless.tried * 4) << hopeless.returned << " of " << hopeless.tried;
}

} // namespace
