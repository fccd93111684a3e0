// The knock-out and recovery of both characters, on the game's own scene: the strike and the reports
// it ignores, the flight, the landing and its guard, the get-up, the next round and the closing
// scene of a match. Physics, clips and the referee are the real ones; time is game time.

#include "characters/KnockOut.h"

#include "ball/Ball.h"
#include "ball/Indicator.h"
#include "ball/Racket.h"
#include "ball/Spine.h"
#include "characters/CharacterCore.h"
#include "characters/Opponent.h"
#include "characters/Player.h"
#include "flow/Constants.h"
#include "flow/GameController.h"
#include "flow/Referee.h"
#include "platform/animation/ActiveRagdoll.h"
#include "platform/animation/Animator.h"
#include "platform/core/Color32.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/PoolManager.h"
#include "platform/core/Random.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/physics/Collider.h"
#include "platform/physics/TouchConstraint.h"
#include "platform/ui/TextLabel.h"
#include "presentation/TextEffect.h"
#include "scene/GameSceneFixture.h"
#include "scene/PoolItems.h"

#include <cmath>
#include <set>
#include <string>
#include <string_view>

namespace {

using namespace Project::Scripts;
using Platform::Object;
using Platform::Vec3;

// The scale of a whole racket on each axis. A shattered one is held at zero, so comparing with
// this tells whether the get-up has given it back.
constexpr float RacketScale = 0.3184173f;
// Game time from the racket jump until a body that found no ground lands anyway.
constexpr double LandingGuardSeconds = 3.0;
// Where the player ends up in the closing scene if it is on its feet. A player that stays down
// must not be here.
const Vec3 Centre{0.0f, 0.0f, 4.26f};

// Mostly names the struck character, so that one test body can serve both. The helpers below turn
// it into the matching component, object or state.
enum class Side { Player, Opponent };

// Gives each instance a readable suffix in the test's name in place of a bare index.
std::string SideName(const ::testing::TestParamInfo<Side>& info) {
    return info.param == Side::Player ? "PlayerStruck" : "OpponentStruck";
}

// The x is drawn as a whole number with the upper bound left out, while y and z vary within their
// ranges. With 4000 draws each of the four x values is sure to turn up in practice, so comparing
// the whole set catches a missing value as well as a fraction or a 2.
TEST(KnockOutFlight, EndsOverAWholeXFromMinusTwoToOneNeverTwo) {
    Platform::Random random(2024);
    std::set<float> xs;
    for (int draw = 0; draw < 4000; ++draw) {
        const Vec3 end = KnockOut::DrawJumpEnd(random, 1.3f, 2.3f);
        xs.insert(end.x);
        ASSERT_GE(end.y, 5.2f);
        ASSERT_LE(end.y, 6.0f);
        ASSERT_GE(end.z, 1.3f);
        ASSERT_LE(end.z, 2.3f);
    }
    EXPECT_EQ(xs, (std::set<float>{-2.0f, -1.0f, 0.0f, 1.0f}));
}

// Builds the scene and brings both characters to the middle of a rally without playing a serve.
// The tests then report strikes directly and follow the result by game time. The component
// pointers are borrowed from the scene.
class KnockOutScene : public ContentTest::GameSceneFixture {
protected:
    KnockOutScene() {
        // The level has to be in the store before the scene is built from it.
        store.SaveInt(Constants::Level, 3); // past the tutorial, which hands out its own bomb
        BuildScene();
        player = parts.player.character->GetComponent<Player>();
        opponent = parts.opponent.character->GetComponent<Opponent>();
        referee = parts.arena.referee->GetComponent<Referee>();
        GameSeconds(0.5); // both ragdolls back at their start positions
        // Into play, as the end of a serve leaves both.
        player->OpponentServeFinished();
        opponent->PlayerServeFinished();
    }

    void GameSeconds(double seconds) {
        // Counts game time, so under the strike's slow motion of 0.4 the same duration takes two
        // and a half times as many frames. The small tolerance keeps rounding from adding a frame,
        // and a duration of zero or less runs none.
        const double until = engine.time.time + seconds;
        while (engine.time.time + 1e-9 < until) {
            Frames(1);
        }
    }

    // A bomb in play, away from both characters' zones.
    Ball& GiveBall() {
        Object* object = engine.Pools()
                             .Get(PoolItems::Generic)
                             .Spawn("Ball", {4.0f, 1.0f, 4.0f}, Platform::QuatIdentity());
        Ball* ball = object->GetComponent<Ball>();
        ball->Spawned(false);
        // Both characters get the same bomb, as in play, so that a strike on one side can be
        // checked for its effect on the other.
        player->SetBall(ball);
        opponent->SetBall(ball);
        return *ball;
    }
    // Makes the call that the indicator makes when the bomb reaches the body, which spares the
    // tests from steering a bomb into the character.
    void Report(Side side) {
        if (side == Side::Player) {
            player->BallHitPlayer();
        } else {
            opponent->BallHitOpponent();
        }
    }
    // The bomb must be handed over before the report, since the strike acts on it: it is paused
    // while it swells.
    Ball& Strike(Side side) {
        Ball& ball = GiveBall();
        Report(side);
        return ball;
    }

    const CharacterParts& Parts(Side side) { return side == Side::Player ? parts.player : parts.opponent; }
    Object& Root(Side side) { return *Parts(side).root; }
    PlayerState State(Side side) { return side == Side::Player ? player->GetState() : opponent->GetState(); }
    // True from the racket jump until the landing has been handled. The fall back to false is how
    // the tests recognise a landing.
    bool Armed(Side side) {
        return side == Side::Player ? player->HasDoneGameOverJump() : opponent->HasDoneGameOverJump();
    }
    // The end of the flight is drawn at the strike, so it can be read before the character has
    // left the ground.
    Vec3 JumpEnd(Side side) {
        return side == Side::Player ? player->GetJumpEndPos() : opponent->GetJumpEndPos();
    }
    Platform::Animator& AnimatorOf(Side side) { return *Parts(side).rig.animator; }
    std::string_view Clip(Side side) { return AnimatorOf(side).CurrentStateName(); }
    Object& Racket(Side side) { return *Parts(side).racket; }
    // This constraint is separate from the touch constraint on the root: the explosion turns it
    // off, and the get-up reset turns it on again.
    bool CharacterConstraintOn(Side side) { return Parts(side).characterConstraint->IsEnabled(); }

    // Game time until the struck character's landing is armed; returns that moment.
    double UntilArmed(Side side) {
        // The frame limit turns a jump that does not come into a failed expectation instead of an
        // endless loop.
        for (int frame = 0; frame < 600 && !Armed(side); ++frame) {
            Frames(1);
        }
        EXPECT_TRUE(Armed(side)) << "the racket jump armed the landing";
        return engine.time.time;
    }
    // Game time until the armed landing has happened, at most `limit` seconds.
    bool UntilLanded(Side side, double limit = 5.0) {
        // Waits for the arming first, because an unarmed character looks the same before its jump
        // as after its landing. The default limit is longer than the landing guard, so a landing
        // by the guard is still seen.
        UntilArmed(side);
        const double until = engine.time.time + limit;
        while (Armed(side) && engine.time.time < until) {
            Frames(1);
        }
        return !Armed(side);
    }
    // The referee's match played into its third round with these totals, and the serve's point of
    // the third round in the pot.
    void IntoThirdRound(int playerTotal, int opponentTotal) {
        // Each call adds a point to the pot, and the end of the round gives the pot to the winner.
        // With totals of 3 and 0, the first round gives the player three points, and the second
        // ends with an empty pot.
        for (int i = 0; i < playerTotal; ++i) {
            referee->Scored();
        }
        referee->RoundEnded(true);
        // The referee needs game time to move on to the next round, so the next points must wait
        // or they would not count toward it.
        GameSeconds(1.0);
        for (int i = 0; i < opponentTotal; ++i) {
            referee->Scored();
        }
        referee->RoundEnded(false);
        GameSeconds(1.0);
        ASSERT_EQ(referee->GetState().currentRound, 3);
        referee->Scored();
    }
    size_t BrokenFloors() {
        size_t count = 0;
        // A broken floor may hang under either character's group, so both are searched, and pieces
        // already destroyed are left out.
        for (Object* root : {Parts(Side::Player).group, Parts(Side::Opponent).group}) {
            for (Object* child : root->Children()) {
                count += child->name == "BrokenFloor" && !child->IsDestroyed() ? 1 : 0;
            }
        }
        return count;
    }
    bool FloorBrokenAt(Vec3 point) {
        // Matches by position as well as name, which tells the take-off break from the landing
        // one.
        for (Object* root : {Parts(Side::Player).group, Parts(Side::Opponent).group}) {
            for (Object* child : root->Children()) {
                if (child->name == "BrokenFloor" && !child->IsDestroyed() &&
                    glm::distance(child->GetPosition(), point) < 1e-4f) {
                    return true;
                }
            }
        }
        return false;
    }
    size_t WordsShown() {
        // Pooled objects can stay under the pool's root after they are returned, so a child counts
        // only while it is spawned. The same pool holds other effects, hence the look for the text
        // component.
        Platform::ObjectPool& particles = engine.Pools().Get(PoolItems::Particles);
        size_t shown = 0;
        for (Object* child : particles.Root().Children()) {
            shown += child->GetComponent<TextEffect>() != nullptr && particles.IsSpawned(*child) ? 1 : 0;
        }
        return shown;
    }

    Player* player = nullptr;
    Opponent* opponent = nullptr;
    Referee* referee = nullptr;
};

// Each case on a scene of its own.
template <class Param>
class KnockOutCase : public KnockOutScene, public ::testing::WithParamInterface<Param> {};

using StruckSide = KnockOutCase<Side>;
// Runs every test of this suite twice, once with each character struck.
INSTANTIATE_TEST_SUITE_P(Both, StruckSide, ::testing::Values(Side::Player, Side::Opponent), SideName);

// Follows a strike from the first report through the explosion to the end of the flight. A second
// report in between must not start anything again.
TEST_P(StruckSide, TheFirstBodyReportFreezesTheStruckSideAndLaterReportsChangeNothing) {
    const Side side = GetParam();
    const bool playerStruck = side == Side::Player;
    const Side other = playerStruck ? Side::Opponent : Side::Player;
    Ball& ball = Strike(side);
    EXPECT_EQ(State(side), PlayerState::GameOver);
    // The opponent plays on when the player is struck; the player freezes when the opponent is.
    EXPECT_EQ(State(other), playerStruck ? PlayerState::Idle : PlayerState::GameOver);
    EXPECT_TRUE(ball.BallPaused());
    EXPECT_FALSE(Root(side).GetComponent<Platform::TouchConstraint>()->IsEnabled());
    // The player counts as exploded from the report itself, the opponent only from the explosion a
    // quarter second later. Right after the report the flag is therefore true just for a struck
    // player.
    EXPECT_EQ(playerStruck ? player->IsExploded() : opponent->IsExploded(), playerStruck);
    const Vec3 end = JumpEnd(side);
    // Each character flies within its own half: the player to a z between 6 and 8, the opponent to
    // one between 1.3 and 2.3.
    EXPECT_GE(end.z, playerStruck ? 6.0f : 1.3f);
    EXPECT_LE(end.z, playerStruck ? 8.0f : 2.3f);
    EXPECT_EQ(engine.time.timeScale, 0.4f) << "the camera's slow motion";

    // Read before the explosion moves the root, because the floor must break at this spot.
    const Vec3 takeOff = Root(side).GetPosition();

    // The indicator goes on reporting while the bomb swells.
    Report(side);
    // The end is drawn at random, so a report that was handled again would almost surely move it.
    EXPECT_EQ(JumpEnd(side), end);

    // The explosion, a quarter second later.
    GameSeconds(0.3);
    EXPECT_TRUE(playerStruck ? player->IsExploded() : opponent->IsExploded());
    EXPECT_EQ(Clip(side), "KnockOut");
    EXPECT_EQ(Parts(side).rig.ragdoll->mappingWeight, 1.0f);
    EXPECT_EQ(Parts(side).rig.ragdoll->pinWeight, 0.1f);
    EXPECT_FALSE(parts.court.topWall->IsEnabled());
    EXPECT_FALSE(CharacterConstraintOn(side));
    EXPECT_TRUE(Parts(side).smokeTrail1->IsPlaying());
    EXPECT_TRUE(Parts(side).smokeTrail2->IsPlaying());
    EXPECT_EQ(BrokenFloors(), 1u);
    EXPECT_TRUE(FloorBrokenAt({takeOff.x, 0.1f, takeOff.z})) << "where it took off";
    const auto& bad = *engine.System<Platform::MaterialLibrary>().Load(
        playerStruck ? "playerIndicatorBadMat" : "opponentIndicatorBadMat");
    EXPECT_EQ(bad.color, (Platform::Color32{255, 88, 0, 255}.ToVec4()));
    // Brings the time since the strike to a full second, by which the flight has reached its end.
    GameSeconds(0.7);
    EXPECT_NEAR(glm::distance(Root(side).GetPosition(), end), 0.0f, 1e-4f) << "the flight's end";
}

// Calls the indicator's reactions directly and checks that each changes its own character and
// leaves the other one alone, which would show up crossed wiring.
TEST_P(StruckSide, ItsIndicatorReportsToItsOwnSwingStrikeAndDodge) {
    const Side side = GetParam();
    const Side other = side == Side::Player ? Side::Opponent : Side::Player;
    auto core = [this](Side of) -> CharacterCore& {
        return of == Side::Player ? player->core : opponent->core;
    };
    const IndicatorReactions& reactions = Parts(side).indicator->GetComponent<Indicator>()->reactions;
    ASSERT_TRUE(reactions.hitBall && reactions.struck && reactions.dodged) << "every zone reports";
    GiveBall();
    reactions.dodged();
    EXPECT_FALSE(core(side)._canSpawnDodgeText) << "its own dodge word shows";
    EXPECT_TRUE(core(other)._canSpawnDodgeText);
    reactions.hitBall();
    EXPECT_EQ(State(side), PlayerState::Hit);
    EXPECT_EQ(State(other), PlayerState::Idle);
    // A report during a swing is ignored, so the state has to be idle again before the strike can
    // take effect.
    core(side)._myState = PlayerState::Idle; // as the swing's end leaves it
    reactions.struck();
    EXPECT_EQ(State(side), PlayerState::GameOver);
}

// Counting the words proves the cut: if the dodge word stayed, a struck player would show two and
// a struck opponent one.
TEST_P(StruckSide, ADodgeWordStillShownIsCutShortAtTheStrike) {
    const Side side = GetParam();
    GiveBall();
    side == Side::Player ? player->Dodged() : opponent->Dodged();
    GameSeconds(0.1);
    ASSERT_EQ(WordsShown(), 1u) << "the dodge word plays for half a second";
    Report(side);
    // The player's strike shows its own word; the opponent's shows none.
    EXPECT_EQ(WordsShown(), side == Side::Player ? 1u : 0u);
}

// With two points in the pot, the rival of the struck side must get exactly two, and the round
// must move on by one.
TEST_P(StruckSide, ALandingScoresTheRoundOnceAndASecondContactChangesNothing) {
    const Side side = GetParam();
    referee->Scored();
    referee->Scored();
    Strike(side);
    ASSERT_TRUE(UntilLanded(side));
    const Vec3 landedAt = Root(side).GetPosition();
    EXPECT_TRUE(FloorBrokenAt({landedAt.x, 0.1f, landedAt.z})) << "under the end of the flight";
    EXPECT_TRUE(CharacterConstraintOn(side)) << "the get-up reset";

    const size_t floors = BrokenFloors();
    // A contact with the floor made by hand and passed to the spine, as physics would report it.
    // The landing is no longer armed, so it must neither break the floor nor score again.
    Platform::Contact ground;
    ground.other = parts.court.floor;
    Parts(side).rig.spine->GetComponent<Spine>()->OnContact(ground);
    EXPECT_EQ(BrokenFloors(), floors);
    GameSeconds(1.0);
    const Referee::State score = referee->GetState();
    EXPECT_EQ(score.currentRound, 2);
    EXPECT_EQ(score.playersScore, side == Side::Opponent ? 2 : 0);
    EXPECT_EQ(score.opponentScore, side == Side::Player ? 2 : 0);
}

TEST_P(StruckSide, TheRacketIsScaledBackOnlyAtTheEndOfTheGetUp) {
    const Side side = GetParam();
    Strike(side);
    ASSERT_TRUE(UntilLanded(side));
    // The full name is needed because the fixture's own Racket helper hides the class.
    auto& racket = *Racket(side).GetComponent<Project::Scripts::Racket>();
    double waited = 0.0;
    // Adds up the game time spent waiting for the racket to break, so that the next wait can still
    // be measured from the landing.
    for (; !racket.HasBroke() && waited < 0.6; waited += engine.time.deltaTime) {
        Frames(1);
    }
    ASSERT_TRUE(racket.HasBroke()) << "it shattered on the floor";
    // The get-up starts 0.65 s after the landing and its clip lasts a second.
    GameSeconds(0.65 + 0.9 - waited);
    EXPECT_EQ(Clip(side), "GetUp");
    EXPECT_EQ(Racket(side).GetLocalScale(), Vec3(0.0f));
    GameSeconds(0.45);
    EXPECT_NEAR(Racket(side).GetLocalScale().x, RacketScale, 1e-6f);
    EXPECT_NEAR(Racket(side).GetLocalScale().z, RacketScale, 1e-6f);
}

// Plays a whole change of rounds: the pot goes to the rival of the struck side, both walk back to
// their starts, and the rival is the one to serve.
TEST_P(StruckSide, AfterALandingBothWalkBackAndTheRoundsWinnerServesNext) {
    const Side side = GetParam();
    const bool playerServes = side == Side::Opponent;
    for (int strike = 0; strike < 3; ++strike) {
        referee->Scored();
    }
    Strike(side);
    ASSERT_TRUE(UntilLanded(side));
    GameSeconds(1.0);
    const Referee::State score = referee->GetState();
    EXPECT_EQ(score.currentRound, 2);
    EXPECT_EQ(score.playersScore, playerServes ? 3 : 0);
    EXPECT_EQ(score.opponentScore, playerServes ? 0 : 3);

    // Up after 0.65 s, a second of getting up, then the walk back.
    GameSeconds(4.0);
    EXPECT_NEAR(glm::distance(Root(Side::Player).GetPosition(), Vec3(0.0f, 0.0f, 8.4f)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(Root(Side::Opponent).GetPosition(), Vec3(0.0f, 0.037f, -0.1f)), 0.0f, 1e-3f);
    EXPECT_EQ(State(side), PlayerState::GameOver) << "until the next serve";
    EXPECT_TRUE(Root(side).GetComponent<Platform::TouchConstraint>()->IsEnabled());
    EXPECT_EQ(parts.hud.tapToServeText->text, playerServes ? "TAP TO SERVE" : "TAP WHEN READY");
    EXPECT_NEAR(Racket(side).GetLocalScale().y, RacketScale, 1e-6f);

    // The same button starts the serve whoever serves. The tap also brings the struck side out of
    // its game-over state, into the serve or to idle.
    GameController::Instance->FirstInteractionButtonTapped();
    EXPECT_EQ(State(playerServes ? Side::Player : Side::Opponent), PlayerState::Serve);
    EXPECT_EQ(State(playerServes ? Side::Opponent : Side::Player), PlayerState::Idle);
    EXPECT_EQ(engine.time.timeScale, 1.0f);
}

// One character caught in a serve or in a swing, the two states in which a body report must do
// nothing.
struct BusyCase {
    const char* name;
    Side side;
    bool serving; // else swinging
};

using BusySide = KnockOutCase<BusyCase>;
INSTANTIATE_TEST_SUITE_P(Both, BusySide,
                         ::testing::Values(BusyCase{"PlayerServing", Side::Player, true},
                                           BusyCase{"PlayerSwinging", Side::Player, false},
                                           BusyCase{"OpponentServing", Side::Opponent, true},
                                           BusyCase{"OpponentSwinging", Side::Opponent, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_P(BusySide, ReportsWhileServingOrSwingingAreIgnored) {
    const BusyCase& c = GetParam();
    Ball& ball = GiveBall();
    if (c.side == Side::Player) {
        c.serving ? player->ServeAnimation() : player->HitBall();
    } else {
        c.serving ? opponent->ServeAnimation() : opponent->HitBall();
    }
    // The state is first checked to be the one meant, since the test would prove nothing if the
    // serve or swing had not begun.
    const PlayerState busy = State(c.side);
    ASSERT_EQ(busy, c.serving ? PlayerState::Serve : PlayerState::Hit);
    Report(c.side);
    EXPECT_EQ(State(c.side), busy);
    EXPECT_FALSE(ball.BallPaused()) << "the bomb flies on";
    EXPECT_EQ(engine.time.timeScale, 1.0f);
    EXPECT_FALSE(Armed(c.side));
}

// The floor's tag decides whether the falling body counts it as ground. Without the tag only the
// guard's time can end the flight.
struct GuardCase {
    const char* name;
    const char* floorTag;
    bool landsBeforeTheGuard;
};

using LandingGuard = KnockOutCase<GuardCase>;
INSTANTIATE_TEST_SUITE_P(Floors, LandingGuard,
                         ::testing::Values(GuardCase{"Ground", "ground", true},
                                           GuardCase{"UntaggedFloor", "", false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_P(LandingGuard, ABodyThatNeverTouchesTheGroundLandsWhenTheGuardRunsOut) {
    const GuardCase& c = GetParam();
    // Changed before the strike, so that the body's first contact already meets the new tag.
    parts.court.floor->tag = c.floorTag;
    Strike(Side::Player);
    const double armedAt = UntilArmed(Side::Player);
    // Stops 2.9 s after the arming, just short of the guard. On tagged ground the body must have
    // landed by then, and on the untagged floor it must still be armed. The next 0.2 s carry the
    // time past the guard.
    GameSeconds(LandingGuardSeconds - 0.1 - (engine.time.time - armedAt));
    EXPECT_EQ(Armed(Side::Player), !c.landsBeforeTheGuard);
    GameSeconds(0.2);
    EXPECT_FALSE(Armed(Side::Player));
    GameSeconds(1.0);
    // Scored once, whichever way it landed, and the round goes on.
    EXPECT_EQ(referee->GetState().currentRound, 2);
    GameSeconds(4.0);
    EXPECT_NEAR(glm::distance(Root(Side::Player).GetPosition(), Vec3(0.0f, 0.0f, 8.4f)), 0.0f, 1e-3f);
    EXPECT_EQ(parts.hud.tapToServeText->text, "TAP WHEN READY");
}

// The third round's single point goes to the rival of the struck side and settles the match. A
// struck player leading 3 to 0 still wins 3 to 1, while one at 0 to 0 loses 0 to 1.
struct EndCase {
    const char* name;
    Side struck;
    int playerTotal, opponentTotal; // before the third round, whose pot holds one point
    bool struckGetsUp;
    const char* playerEnd;   // the clip the player ends in
    const char* opponentEnd; // the clip the opponent ends in
    // True in the two cases the player wins, whichever side was struck.
    bool confetti;
    Vec3 cameraEnd; // Euler angles of the end shot
};

using MatchEnd = KnockOutCase<EndCase>;
INSTANTIATE_TEST_SUITE_P(Outcomes, MatchEnd,
                         ::testing::Values(EndCase{"StruckPlayerWinsOnPoints",
                                                   Side::Player,
                                                   3,
                                                   0,
                                                   true,
                                                   "Dance",
                                                   "Sad",
                                                   true,
                                                   {43.0f, 180.0f, 0.0f}},
                                           EndCase{"StruckPlayerLoses",
                                                   Side::Player,
                                                   0,
                                                   0,
                                                   false,
                                                   "KnockOut",
                                                   "Dance",
                                                   false,
                                                   {90.0f, 180.0f, 0.0f}},
                                           EndCase{"StruckOpponentLoses",
                                                   Side::Opponent,
                                                   0,
                                                   0,
                                                   false,
                                                   "Dance",
                                                   "KnockOut",
                                                   true,
                                                   {43.0f, 180.0f, 0.0f}},
                                           EndCase{"StruckOpponentWinsOnPoints",
                                                   Side::Opponent,
                                                   0,
                                                   3,
                                                   true,
                                                   "Sad",
                                                   "Dance",
                                                   false,
                                                   {43.0f, 180.0f, 0.0f}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// In the last round a landing must not bring the struck character up by itself, because whether it
// rises depends on who has won the match. The test looks once just before the outcome and once
// when the closing scene has played out.
TEST_P(MatchEnd, TheLastLandingLeavesItToTheOutcomeWhoGetsUpDancesOrStaysDown) {
    const EndCase& c = GetParam();
    IntoThirdRound(c.playerTotal, c.opponentTotal);
    Strike(c.struck);
    ASSERT_TRUE(UntilLanded(c.struck));
    const Vec3 landedAt = Root(c.struck).GetPosition();

    // Neither the get-up reset nor a get-up of its own before the outcome, 0.75 s after the landing.
    GameSeconds(0.7);
    EXPECT_FALSE(CharacterConstraintOn(c.struck));
    EXPECT_FALSE(parts.court.topWall->IsEnabled());
    EXPECT_EQ(Clip(c.struck), "KnockOut");

    GameSeconds(5.0);
    // Only the start of the name is compared, so a numbered variant of the dance or the sad clip
    // passes too.
    EXPECT_TRUE(Clip(Side::Player).starts_with(c.playerEnd)) << Clip(Side::Player);
    EXPECT_TRUE(Clip(Side::Opponent).starts_with(c.opponentEnd)) << Clip(Side::Opponent);
    const bool playerStandsUp = c.struck == Side::Opponent || c.struckGetsUp;
    // Compares two truths, so it also fails if a beaten player that should stay down is found at
    // the centre.
    EXPECT_EQ(glm::distance(Root(Side::Player).GetPosition(), Centre) < 1e-3f, playerStandsUp);
    if (c.struck == Side::Opponent) {
        EXPECT_EQ(Root(Side::Opponent).GetPosition(), landedAt) << "it dances or lies where it landed";
    }
    if (c.struckGetsUp) {
        EXPECT_NEAR(Racket(c.struck).GetLocalScale().x, RacketScale, 1e-6f);
    }
    // The pipes rise by 0.55 for a win and must stay at zero for a loss.
    for (Object* pipe : parts.arena.confettiPipes) {
        EXPECT_NEAR(pipe->GetLocalPosition().y, c.confetti ? 0.55f : 0.0f, 1e-4f) << pipe->name;
    }
    const Platform::Quat shot = parts.arena.camera->GetObject().GetRotation();
    // A quaternion and its negative are the same rotation, so the sign of the product is dropped.
    // The threshold allows the camera to be off by about 1.6 degrees.
    EXPECT_GT(std::abs(glm::dot(shot, Platform::EulerToQuat(c.cameraEnd))), 0.9999f);
}

// A loser that stays down gets no get-up reset, so its constraints and the top wall are still off
// when the match is over. The full reset has to turn them on again after each of the four endings.
TEST_P(MatchEnd, TheNextLevelsSetUpBoundsBothWalksAgain) {
    const EndCase& c = GetParam();
    IntoThirdRound(c.playerTotal, c.opponentTotal);
    Strike(c.struck);
    ASSERT_TRUE(UntilLanded(c.struck));
    GameSeconds(5.0);
    player->Reset(false);
    opponent->Reset(false);
    for (Side side : {Side::Player, Side::Opponent}) {
        EXPECT_TRUE(Root(side).GetComponent<Platform::TouchConstraint>()->IsEnabled());
        EXPECT_TRUE(CharacterConstraintOn(side));
    }
    EXPECT_TRUE(parts.court.topWall->IsEnabled());
}

} // namespace
