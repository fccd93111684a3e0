// A bomb sent past the player, toward the end wall behind it, comes back at the player's back: the
// skilled autopilot steps out of the line it comes back on (which the end wall's kick moves), to the
// side with room, and a hopeless one does not see it coming.

#include "AutopilotCourt.h"
#include "ball/Ball.h"
#include "characters/Player.h"
#include "platform/core/Object.h"
#include "platform/physics/RigidBody.h"

#include <cmath>

using namespace Project::Scripts;
using AutopilotTest::AutopilotCourt;
using Platform::Vec3;

namespace {

constexpr int FirstMatch = 1; // after the tutorial

struct Outcome {
    bool struck = false;   // the bomb blew up on the player
    bool cameBack = false; // it flew back past the player's front, toward the opponent
    float sideways = 0.0f; // how far across the player stood from it as it came back level
    float walked = 0.0f;   // across the court, from where the player stood when it went past
};

// Once the player's serve is away, the bomb is put just behind the player at `bombX`, flying toward
// the end wall, with the player standing at `playerX`; both measured from where the autopilot is
// walking to when `fromTarget`, so that one that does not see the bomb stays in its line.
Outcome SendPastThePlayer(float skill, float playerX, float bombX, uint64_t seed, bool fromTarget = false) {
    AutopilotCourt court(seed, FirstMatch, 0);
    court.Pilot().SetSkill(skill);
    court.Pilot().Enable();
    GameController& controller = court.Controller();
    // Once the serve is on its way and the player is free to move again.
    const bool served = court.RunUntil(
        [&] {
            const Ball* ball = controller.GetState().theBall;
            const PlayerState state = controller.player->GetState();
            return ball != nullptr && ball->GetObject().IsActiveInHierarchy() &&
                   ball->GetObject().GetPosition().z < CourtLayout::MidZ &&
                   (state == PlayerState::Idle || state == PlayerState::Moving);
        },
        10.0);
    EXPECT_TRUE(served) << "the player's serve never got away";
    Platform::Object& root = *controller.player->GetObject().GetParent();
    if (fromTarget) {
        playerX += court.Pilot().Target().x;
        bombX += court.Pilot().Target().x;
    }
    Ball& ball = *controller.GetState().theBall;
    const Vec3 stand{playerX, root.GetPosition().y, CourtLayout::PlayerStart.z};
    root.SetPosition(stand);
    ball.GetObject().SetPosition({bombX, ball.GetObject().GetPosition().y, stand.z + 0.8f});
    ball.GetObject().GetComponent<Platform::RigidBody>()->SetVelocity({0.0f, 0.0f, 8.0f});

    Outcome outcome;
    bool wasGoingOut = true;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        court.loop.RunFrames(1);
        if (controller.player->GetState() == PlayerState::GameOver) {
            outcome.struck = true;
            break;
        }
        const Vec3 at = root.GetPosition();
        const Vec3 bomb = ball.GetObject().GetPosition();
        const bool goingOut = ball.GetObject().GetComponent<Platform::RigidBody>()->GetVelocity().z > 0.0f;
        if (!goingOut && wasGoingOut) {
            outcome.walked = std::abs(at.x - stand.x);
        }
        wasGoingOut = goingOut;
        if (!goingOut && bomb.z <= at.z) {
            outcome.sideways = std::abs(bomb.x - at.x);
            outcome.walked = std::abs(at.x - stand.x);
            outcome.cameBack = true;
            break;
        }
    }
    return outcome;
}

TEST(AutopilotRebound, ASkilledOneStepsOutOfABombComingBackAtItsBack) {
    struct Case {
        const char* name;
        float playerX;
        float bombX;
    };
    const Case cases[] = {
        {"straight behind it in the middle", 0.0f, 0.0f},
        {"off to one side of its back", 0.3f, -0.2f},
        {"by the side wall, where the only room is toward the middle", 4.2f, 4.2f},
        {"by the other side wall", -4.2f, -4.0f},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Outcome outcome = SendPastThePlayer(1.0f, test.playerX, test.bombX, 5);
        EXPECT_FALSE(outcome.struck);
        ASSERT_TRUE(outcome.cameBack);
        EXPECT_GT(outcome.walked, 0.5f) << "the end wall's kick alone may take it clear: it must step";
        EXPECT_GT(outcome.sideways, 0.9f) << "clear of the body and the racket";
    }
}

TEST(AutopilotRebound, ALineAlreadyClearOfItLeavesItStanding) {
    const Outcome outcome = SendPastThePlayer(1.0f, 0.0f, 2.6f, 5);
    EXPECT_FALSE(outcome.struck);
    ASSERT_TRUE(outcome.cameBack);
    EXPECT_LT(outcome.walked, 0.1f);
}

TEST(AutopilotRebound, AHopelessOneDoesNotSeeItComing) {
    // Standing where it was walking to, in the bomb's line: only seeing the bomb would move it.
    for (uint64_t seed : {5u, 6u, 7u}) {
        SCOPED_TRACE(seed);
        const Outcome hopeless = SendPastThePlayer(0.0f, 0.0f, 0.0f, seed, true);
        EXPECT_LT(hopeless.walked, 0.05f);
        const Outcome skilled = SendPastThePlayer(1.0f, 0.0f, 0.0f, seed, true);
        EXPECT_GT(skilled.walked, 0.5f);
        EXPECT_FALSE(skilled.struck);
    }
}

} // namespace
