// The opponent's part in a rally: where it heads while the bomb comes and goes, its walk, its serve,
// its strike, its swing and its dodge. Targeting and walking are driven one hook at a time on the
// game's own scene, so each draw and each step is seen; serve and dodge run in simulated time.

#include "ball/Ball.h"
#include "characters/CharacterCore.h"
#include "characters/Opponent.h"
#include "flow/Constants.h"
#include "flow/GameController.h"
#include "flow/Referee.h"
#include "platform/core/Color32.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/core/Random.h"
#include "platform/core/TweenEngine.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/TextLabel.h"
#include "scene/GameSceneFixture.h"
#include "scene/PoolItems.h"
#include "support/SceneFixture.h"

#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <optional>

namespace {

using namespace Project::Scripts;
using Platform::Vec3;

constexpr float Toward = -7.0f; // z speed of a bomb flying at the opponent
constexpr float Away = 7.0f;

// A seed whose first draw from 0 to 99 is `r`.
std::optional<uint64_t> SeedDrawing(int32_t r) {
    // Tries seeds in order on a throwaway generator, so the engine's own random sequence is not
    // advanced by the search. The result is empty if none of the first 100000 seeds gives `r`,
    // which a caller has to check before it seeds the engine.
    for (uint64_t seed = 0; seed < 100000; ++seed) {
        Platform::Random probe(seed);
        if (probe.Range(0, 99) == r) {
            return seed;
        }
    }
    return std::nullopt;
}

// Builds the game scene at level 3 and puts the opponent straight into play. The level has to be
// stored before BuildScene so that it is already in place when the scene is set up. Tests then
// either call OnFrame and OnFixedStep themselves, with no time passing in between, or let Frames
// and Seconds run the whole engine.
class OpponentRally : public ContentTest::GameSceneFixture {
protected:
    OpponentRally() {
        store.SaveInt(Constants::Level, 3); // past the tutorial, which hands out its own bomb
        BuildScene();
        opponent = parts.opponent.character->GetComponent<Opponent>();
        // Out of the set-up's wait for a serve, into play.
        opponent->PlayerServeFinished();
    }

    Ball& NewBall(Vec3 at) {
        Platform::Object* object =
            engine.Pools().Get(PoolItems::Generic).Spawn("Ball", at, Platform::QuatIdentity());
        EXPECT_NE(object, nullptr);
        Ball* ball = object->GetComponent<Ball>();
        EXPECT_NE(ball, nullptr);
        ball->Spawned(false);
        return *ball;
    }
    // Sets x and the velocity but keeps y and z. Leaving out x puts the bomb back at x = 0, so a
    // plain Fly(ball, Away) also undoes an earlier sideways move. When a test calls the hooks by
    // hand no physics runs, and the bomb stays where this puts it.
    static void Fly(Ball& ball, float zVelocity, float x = 0.0f) {
        Platform::Object& object = ball.GetObject();
        object.SetPosition({x, object.GetPosition().y, object.GetPosition().z});
        object.GetComponent<Platform::RigidBody>()->SetVelocity({0.0f, 0.0f, zVelocity});
    }
    // The parent object is what walks across the court, so positions are set on it and targets are
    // compared with it, not with the object that holds the Opponent.
    Platform::Object& Root() const { return *opponent->GetObject().GetParent(); }
    // Signed distance from the bomb's line to the target: negative when the opponent heads for the
    // side with lower x.
    float XOffset(const Ball& ball) const {
        return opponent->GetTarget().x - ball.GetObject().GetPosition().x;
    }
    int32_t Pot() const { return opponent->core.referee->GetState().currentRoundScore; }

    Opponent* opponent = nullptr;
};

// The band slides down by 0.2 for each point of difficulty and keeps its width of 0.45. For
// difficulty 5 the lower edge is 2.3 - 0.2 * 5 = 1.3 and the upper edge 2.75 - 1.0 = 1.75. A
// harder opponent therefore lines up closer to the bomb.
TEST_F(OpponentRally, TheSidewaysOffsetIsDrawnOncePerApproachWithinTheDifficultysBand) {
    struct Case {
        float difficulty;
        float minOffset;
        float maxOffset;
    };
    for (const Case c : {Case{0.0f, 2.3f, 2.75f}, Case{5.0f, 1.3f, 1.75f}, Case{10.0f, 0.3f, 0.75f}}) {
        SCOPED_TRACE(c.difficulty);
        // A fixed seed makes the sixteen draws repeat from run to run, so the checks for both
        // sides and for a changed offset cannot pass one time and fail the next.
        engine.random.Seed(7);
        opponent->SetDifficulty(c.difficulty);
        Ball& ball = NewBall({0.0f, 1.0f, 3.0f});
        opponent->SetBall(&ball);
        int leftSides = 0;
        int rightSides = 0;
        float previous = 0.0f;
        bool changed = false;
        for (int approach = 0; approach < 16; ++approach) {
            // A bomb at rest counts as flying away, so it ends an approach as well.
            Fly(ball, approach % 2 == 0 ? Away : 0.0f);
            // The opponent has to see the bomb not approaching for a frame. Without this call the
            // next approach would count as the same one and keep its old offset.
            opponent->OnFrame();
            Fly(ball, Toward, 0.0f);
            opponent->OnFrame();
            const float offset = XOffset(ball);
            const float zTarget = opponent->GetTarget().z;
            EXPECT_GE(std::abs(offset), c.minOffset - 1e-5f);
            EXPECT_LE(std::abs(offset), c.maxOffset + 1e-5f);
            (offset < 0.0f ? leftSides : rightSides) += 1;
            // The first approach is left out because `previous` still holds its starting zero, not
            // a drawn offset.
            changed = changed || (approach > 0 && offset != previous);
            previous = offset;
            // The bomb moves across; the opponent keeps the same side and distance from its line.
            Fly(ball, Toward, 1.0f);
            opponent->OnFrame();
            // With the bomb at x = 1 the widest offset puts the target at 1 + 2.75 = 3.75. That is
            // inside the 4.2 limit on x, so clamping cannot disturb the comparison.
            EXPECT_NEAR(XOffset(ball), offset, 1e-5f);
            EXPECT_EQ(opponent->GetTarget().z, zTarget) << "the opponent has not moved";
            EXPECT_EQ(opponent->GetTarget().y, Root().GetPosition().y);
        }
        EXPECT_TRUE(changed) << "each approach draws anew";
        EXPECT_GT(leftSides, 0);
        EXPECT_GT(rightSides, 0);
        // Takes this case's bomb out of play before the next difficulty spawns its own.
        ball.GetObject().SetActive(false);
    }
}

// Both inputs lie far outside the area, so the limits alone decide the result. At difficulty 10
// the offset is at most 0.75, so a bomb at x = -30 asks for -29.25 at the nearest and the target
// becomes -4.2. The root's z of 20 is cut to 1.75 in the same way. The comparisons are exact
// because a clamped value is the limit itself.
TEST_F(OpponentRally, TargetsStayInsideTheOpponentsArea) {
    opponent->SetDifficulty(10.0f);
    Ball& ball = NewBall({0.0f, 1.0f, 3.0f});
    opponent->SetBall(&ball);
    for (const float x : {-30.0f, 30.0f}) {
        for (const float rootZ : {-20.0f, 20.0f}) {
            Root().SetPosition({0.0f, 0.037f, rootZ});
            // Ends the approach of the previous combination, so the next frame begins a new one
            // from the root's new position.
            Fly(ball, Away);
            opponent->OnFrame();
            Fly(ball, Toward, x);
            opponent->OnFrame();
            EXPECT_EQ(opponent->GetTarget().x, x < 0.0f ? -4.2f : 4.2f);
            EXPECT_EQ(opponent->GetTarget().z, rootZ < 0.0f ? -1.75f : 1.75f);
        }
    }
}

// The cases sit on both sides of the limit. At difficulty 9 it is 65 + 2 * 9 = 83, so a draw of 85
// stays put; at 10 it is 85, and an equal draw still moves. At difficulty 0 the limit is 65, which
// lets 65 through and stops 66.
TEST_F(OpponentRally, ADrawOfRMovesItToARandomSpotOnlyUpTo65PlusTwiceTheDifficulty) {
    struct Case {
        int32_t r;
        float difficulty;
        bool moves;
    };
    for (const Case c :
         {Case{85, 9.0f, false}, Case{85, 10.0f, true}, Case{65, 0.0f, true}, Case{66, 0.0f, false}}) {
        SCOPED_TRACE(testing::Message() << "r " << c.r << ", difficulty " << c.difficulty);
        const std::optional<uint64_t> seed = SeedDrawing(c.r);
        ASSERT_TRUE(seed.has_value());
        opponent->SetDifficulty(c.difficulty);
        Ball& ball = NewBall({0.0f, 1.0f, -3.0f});
        opponent->SetBall(&ball);
        // A new flight away starts after an approach.
        Fly(ball, Toward);
        opponent->OnFrame();
        const Vec3 before = opponent->GetTarget();
        Fly(ball, Away);
        // Seeding comes directly before the frame that decides, so that `r` is the first number it
        // draws. Anything drawing in between would use up `r` and the case would test some other
        // value.
        engine.random.Seed(*seed);
        opponent->OnFrame();
        const Vec3 after = opponent->GetTarget();
        EXPECT_EQ(after != before, c.moves);
        // The spot itself comes from later draws that the test does not fix, so only its bounds
        // are checked.
        EXPECT_LE(std::abs(after.x), 4.2f);
        EXPECT_LE(std::abs(after.z), 1.75f);
        EXPECT_EQ(after.y, Root().GetPosition().y);
        // Decided once per flight away.
        opponent->OnFrame();
        EXPECT_EQ(opponent->GetTarget(), after);
        ball.GetObject().SetActive(false);
    }
}

TEST_F(OpponentRally, ItWalksAFixedStepTowardItsTargetAndGoesIdleOnReachingIt) {
    opponent->SetDifficulty(5.0f); // 0.2 per physics step
    Root().SetPosition({0.0f, 0.037f, -0.1f});
    Ball& ball = NewBall({0.0f, 1.0f, 3.0f});
    opponent->SetBall(&ball);
    Fly(ball, Toward, -3.0f);
    opponent->OnFrame();
    const Vec3 target = opponent->GetTarget();
    const float start = glm::distance(Root().GetPosition(), target);
    // Guards the step checks below against a walk that is too short. The bomb is at x = -3 and the
    // offset at difficulty 5 is at most 1.75, so the target's x is -1.25 or lower and the distance
    // from x = 0 is at least 1.25.
    ASSERT_GT(start, 1.0f);

    opponent->OnFixedStep();
    EXPECT_NEAR(glm::distance(Root().GetPosition(), target), start - 0.2f, 1e-4f);
    EXPECT_EQ(opponent->GetState(), PlayerState::Moving);
    EXPECT_TRUE(opponent->IsMoving());
    EXPECT_TRUE(opponent->core.myAnimator->GetBool(CharacterCore::MovingHash));
    // The flag for walking right is set when the target has the lower x.
    EXPECT_EQ(opponent->core.myAnimator->GetBool(CharacterCore::RightHash),
              target.x < Root().GetLocalPosition().x);
    EXPECT_TRUE(opponent->core.moveParticle->IsEmitting());

    // The target's x is at most 4.2 away, about 21 steps of 0.2, so 100 steps leave ample room and
    // also end the loop if the walk never arrives. The exact comparison works only because the
    // last step is shortened to land on the target.
    for (int step = 0; step < 100 && Root().GetPosition() != target; ++step) {
        opponent->OnFixedStep();
    }
    EXPECT_EQ(Root().GetPosition(), target) << "the last step stops on the target";
    // Idle is checked after a step taken from the target itself, not after the step that arrives
    // there.
    opponent->OnFixedStep();
    EXPECT_EQ(opponent->GetState(), PlayerState::Idle);
    EXPECT_FALSE(opponent->IsMoving());
    EXPECT_FALSE(opponent->core.myAnimator->GetBool(CharacterCore::MovingHash));
    EXPECT_FALSE(opponent->core.moveParticle->IsEmitting());
}

// Calls RacketHit directly, without a serve or a swing before it, so the changes in flight and pot
// come from the strike alone.
TEST_F(OpponentRally, ItsStrikeDrivesTheBombTowardThePlayerAndAddsToThePot) {
    Seconds(0.5);
    // In front of the opponent, past its zones: the strike's flight does not cross its body.
    Ball& ball = NewBall({0.0f, 1.0f, 1.5f});
    ball.InitForce(parts.court.courtCollider, false);
    opponent->SetBall(&ball);
    const int32_t pot = Pot();
    Frames(2);
    opponent->RacketHit();
    // KillByKey is used as a probe: it returns how many tweens it ended, so zero means RacketHit
    // left none running on the bomb.
    EXPECT_EQ(engine.Tweens().KillByKey(&ball.GetObject()), 0) << "the toss is stopped";
    Frames(3);
    EXPECT_GT(ball.ZVelocity(), 0.0f);
    EXPECT_EQ(Pot(), pot + 1);
}

TEST_F(OpponentRally, AServeSpawnsTossesAndStrikesTheBomb) {
    Seconds(0.5);
    ASSERT_EQ(opponent->GetBall(), nullptr);
    const int32_t pot = Pot();
    opponent->ServeAnimation();
    EXPECT_EQ(opponent->GetState(), PlayerState::Serve);
    int frames = 0;
    // The bomb appears partway through the serve clip, so the test polls frame by frame and gives
    // up after 60. The assertion below then reports a serve that made none.
    while (opponent->GetBall() == nullptr && frames < 60) {
        Frames(1);
        ++frames;
    }
    Ball* ball = opponent->GetBall();
    ASSERT_NE(ball, nullptr);
    const Vec3 spawnedAt = ball->GetObject().GetPosition();
    // The position is read at the end of the frame that made the bomb, when the toss may already
    // have moved it a little; hence the wide tolerance.
    EXPECT_LT(glm::distance(spawnedAt, opponent->core.ballPos->GetPosition()), 0.25f);

    Seconds(0.2);
    const Vec3 tossed = ball->GetObject().GetPosition();
    EXPECT_GT(tossed.x - spawnedAt.x, 0.3f) << "the toss goes toward +x";
    EXPECT_GT(tossed.y - spawnedAt.y, 0.4f);
    // An unchanged pot 0.2 seconds into the toss, followed by one more point 0.6 seconds later,
    // places the strike between the two checks.
    EXPECT_EQ(Pot(), pot) << "not struck yet";

    Seconds(0.6);
    EXPECT_EQ(Pot(), pot + 1);
    EXPECT_GT(ball->ZVelocity(), 0.0f);
    // Back in play: idle, or already walking to a spot drawn for the bomb's flight away.
    EXPECT_TRUE(opponent->GetState() == PlayerState::Idle || opponent->GetState() == PlayerState::Moving)
        << "the serve clip has ended";
}

// The indicator material's colour serves as a clock for the swing. HitBall sets it to the flash's
// starting colour and it changes as frames pass, so a restarted swing would show as a jump back to
// the start.
TEST_F(OpponentRally, ARunOfRacketReportsGivesOneSwing) {
    Seconds(0.5);
    opponent->PlayerServeFinished();
    Ball& ball = NewBall({0.0f, 1.0f, -1.0f});
    opponent->SetBall(&ball);
    auto good = engine.System<Platform::MaterialLibrary>().Load("opponentIndicatorGoodMat");
    const Platform::Vec4 flashStart = Platform::Color32{255, 255, 255, 75}.ToVec4();

    opponent->HitBall();
    EXPECT_EQ(opponent->GetState(), PlayerState::Hit);
    EXPECT_TRUE(ball.GetState().slowedDown);
    EXPECT_EQ(good->color, flashStart);
    Frames(6);
    const Platform::Vec4 flashing = good->color;
    // The flash must have left its starting colour by now, or a restart could not be told from no
    // restart.
    ASSERT_NE(flashing, flashStart);
    // No frame runs between these reports, so a change of colour could come only from HitBall
    // itself.
    for (int report = 0; report < 4; ++report) {
        opponent->HitBall();
    }
    EXPECT_EQ(good->color, flashing) << "a report during the swing restarts nothing";
    EXPECT_EQ(opponent->GetState(), PlayerState::Hit);
}

TEST_F(OpponentRally, APausedBombIsNotSwungAt) {
    Seconds(0.5);
    opponent->PlayerServeFinished();
    Ball& ball = NewBall({0.0f, 1.0f, -1.0f});
    opponent->SetBall(&ball);
    ball.PauseBall();
    opponent->HitBall();
    EXPECT_EQ(opponent->GetState(), PlayerState::Idle);
}

// The receiving case clears the prompt and expects it to stay empty; the serving case clears it
// again and expects the text. Clearing on each pass keeps one case's text from deciding the other.
TEST_F(OpponentRally, TheWalkBackEndsAtTheStartPositionAndOnlyTheServerAsksForTheTap) {
    const Vec3 start{0.0f, 0.037f, -0.1f};
    for (const bool serving : {false, true}) {
        SCOPED_TRACE(serving ? "serving next" : "receiving next");
        Seconds(0.5);
        opponent->PlayerServeFinished();
        Platform::TextLabel& prompt = *GameController::Instance->hud.tapToServeText;
        prompt.text = "";
        Root().SetPosition({2.0f, 0.037f, -1.0f});
        opponent->MoveToStartPos(serving);
        EXPECT_EQ(opponent->GetTarget(), start);
        EXPECT_TRUE(opponent->core.myAnimator->GetBool(CharacterCore::RightHash)) << "it stands at x > 0";
        EXPECT_TRUE(opponent->core.myAnimator->GetBool(CharacterCore::MovingHash));
        // The way back is sqrt(2.0² + 0.9²), about 2.19 units, which takes 0.34 seconds at 6.5
        // units per second. With the 0.2 and 0.1 added, the wait is about 0.64 seconds.
        Seconds(0.2 + glm::distance(Vec3(2.0f, 0.037f, -1.0f), start) / 6.5 + 0.1);
        EXPECT_LT(glm::distance(Root().GetPosition(), start), 1e-3f);
        EXPECT_FALSE(opponent->core.myAnimator->GetBool(CharacterCore::MovingHash));
        EXPECT_EQ(opponent->core.myAnimator->GetFloat(CharacterCore::HitMultiplierHash), 3.0f);
        EXPECT_EQ(prompt.text, serving ? "TAP WHEN READY" : "");
    }
}

// Runs the full game and counts medium haptic pulses as the visible sign that a dodge was shown.
class OpponentDodge : public Support::SceneFixture {
protected:
    int64_t Medium() const { return haptics.Counters().medium; }
};

// Reports arrive at 0, 0.15 and 0.30 seconds after the first dodge. The one at 0.15 falls within
// the quarter second and is dropped; the one at 0.30 counts. It comes only 0.15 seconds after the
// dropped report, so a dropped report must not restart the wait.
TEST_F(OpponentDodge, ADodgeShowsAtMostOncePerQuarterSecond) {
    StartGame();
    Seconds(0.5);
    const int64_t start = Medium();
    game.opponent->Dodged();
    EXPECT_EQ(Medium(), start) << "no dodge while waiting to serve";

    game.opponent->PlayerServeFinished();
    for (int report = 0; report < 3; ++report) {
        game.opponent->Dodged();
    }
    EXPECT_EQ(Medium(), start + 1);
    Seconds(0.15);
    game.opponent->Dodged();
    EXPECT_EQ(Medium(), start + 1);
    Seconds(0.15);
    game.opponent->Dodged();
    EXPECT_EQ(Medium(), start + 2);
}

} // namespace
