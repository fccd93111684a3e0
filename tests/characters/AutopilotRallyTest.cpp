// A rally in the real scene: the skilled autopilot against the opponent at its hardest keeps the bomb
// going, the bomb stays inside the court volume all the while, and each strike is one point in the
// pot.

#include "AutopilotCourt.h"
#include "ball/Ball.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"

#include <algorithm>
#include <glm/geometric.hpp>

using namespace Project::Scripts;
using AutopilotTest::AutopilotCourt;

namespace {

TEST(AutopilotRally, ASkilledAutopilotKeepsARallyOfSixStrikesGoingInsideTheCourt) {
    using Side = AutopilotCourt::Side;
    AutopilotCourt court(11, 1, GameController::MaxDifficulty);
    court.Pilot().SetSkill(1.0f);
    court.Pilot().Enable();
    GameController& controller = court.Controller();
    const Platform::Collider& volume = *court.parts.court.courtCollider;

    int strikesThisRound = 0;
    int rally = 0; // strikes in turn, each side's racket after the other's
    int longestRally = 0;
    Side last = Side::None;
    int pointsWon = 0;
    const double end = court.engine.time.time + 120.0;
    while (court.engine.time.time < end && longestRally < 6) {
        const Side side = court.StrikingFrame();
        const Referee::State score = court.Score();
        if (score.playersScore + score.opponentScore > pointsWon) {
            pointsWon = score.playersScore + score.opponentScore;
            strikesThisRound = 0;
            rally = 0;
            last = Side::None;
        }
        if (side != Side::None) {
            ++strikesThisRound;
            rally = side != last ? rally + 1 : 1;
            last = side;
            longestRally = std::max(longestRally, rally);
            EXPECT_EQ(score.currentRoundScore, strikesThisRound) << "one point in the pot per strike";
        }
        const Ball* ball = controller.GetState().theBall;
        if (ball != nullptr && ball->GetObject().IsActiveInHierarchy()) {
            const Platform::Vec3 at = ball->GetObject().GetPosition();
            ASSERT_LT(glm::length(volume.ClosestPoint(at) - at), 1e-3f)
                << "the bomb left the court at (" << at.x << ", " << at.y << ", " << at.z << ") after "
                << court.engine.time.time << " s";
        }
    }
    EXPECT_GE(longestRally, 6) << "after " << court.engine.time.time << " s, " << pointsWon << " points won";
}

} // namespace
