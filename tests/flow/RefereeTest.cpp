// The referee: the pot and the round rule on whole matches, the round titles, and watching the bomb.

#include "support/SceneFixture.h"

#include <string>
#include <vector>

using namespace Project::Scripts;
using Platform::Vec3;

namespace {

// Drives the referee by hand, without a ball in play: Scored adds a strike to the pot, RoundEnded
// gives the pot to one side and tells whether the match is over, and passing time lets the board
// animation and the delayed announcement run. The strikes of a round must come before its
// RoundEnded. The controller's difficulty serves as the witness of the announced result, rising by
// one on a win and falling by one on a loss.
class RefereeScoring : public Support::SceneFixture {
protected:
    struct Round {
        int pot; // racket strikes, the serve's included
        bool playerWon;
    };
    // What one round left behind: the answer RoundEnded gave at once, and the title read after the
    // animation.
    struct Played {
        bool endsMatch;
        std::string titleAfter;
    };

    // Plays the rounds in order, each to the end of its board animation.
    std::vector<Played> Play(const std::vector<Round>& rounds) {
        std::vector<Played> played;
        for (const Round& round : rounds) {
            for (int i = 0; i < round.pot; ++i) {
                game.referee->Scored();
            }
            bool ends = game.referee->RoundEnded(round.playerWon);
            // Long enough for the new title to be in place, and past the 0.75 seconds after which
            // a finished match is announced.
            Seconds(1.0);
            played.push_back({ends, game.referee->roundText->text});
        }
        return played;
    }
    // Starts at 0 unless a test stores another value, so a test that expects a loss has to store a
    // higher one first.
    int Difficulty() const { return game.controller->GetState().difficulty; }
};

TEST_F(RefereeScoring, ThePotGoesToTheSideWhoseOpponentWasStruckAndTheMatchEndsAfterRoundThree) {
    struct Case {
        const char* name;
        std::vector<Round> rounds;
        std::vector<bool> ends;
        std::vector<std::string> titles;
        int player;
        int opponent;
        bool playerWins;
    };
    // In the first case the player takes 3 + 2 = 5 against 4 and wins the match despite losing the
    // last round. In the second both sides have 3 after three rounds, so a fourth is played and
    // its single point makes it 3 to 4. In the third a lead of 20 to 0 after two rounds still does
    // not end the match.
    const Case cases[] = {
        {"won on points in the third round",
         {{3, true}, {2, true}, {4, false}},
         {false, false, true},
         {"2/3", "3/3", "3/3"},
         5,
         4,
         true},
        {"level after three rounds, decided by the tie-break",
         {{2, true}, {3, false}, {1, true}, {1, false}},
         {false, false, false, true},
         {"2/3", "3/3", "Tie-break", "Tie-break"},
         3,
         4,
         false},
        {"no lead ends a match before the third round",
         {{10, true}, {10, true}, {1, false}},
         {false, false, true},
         {"2/3", "3/3", "3/3"},
         20,
         1,
         true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Starting from 5 leaves room both ways: one win gives 6 and one loss 4, while a result
        // announced twice would give 7 or 3.
        SetStoreInt(Constants::Difficulty, 5);
        StartGame();
        ASSERT_EQ(game.referee->roundText->text, "1/3");
        std::vector<Played> played = Play(test.rounds);
        for (size_t i = 0; i < played.size(); ++i) {
            SCOPED_TRACE("round " + std::to_string(i + 1));
            EXPECT_EQ(played[i].endsMatch, test.ends[i]);
            EXPECT_EQ(played[i].titleAfter, test.titles[i]);
        }
        Referee::State score = game.referee->GetState();
        EXPECT_EQ(score.playersScore, test.player);
        EXPECT_EQ(score.opponentScore, test.opponent);
        // The pot was handed over in full, so nothing carries into a later round.
        EXPECT_EQ(score.currentRoundScore, 0);
        EXPECT_EQ(game.referee->scorePlayerText->text, std::to_string(test.player));
        EXPECT_EQ(game.referee->scoreOpponentText->text, std::to_string(test.opponent));
        // The decision reached the game controller exactly once, when RoundEnded said so.
        EXPECT_EQ(Difficulty(), test.playerWins ? 6 : 4);
        // Together with the second spent in Play, this makes 1.2 seconds since the last round
        // ended.
        Seconds(0.2);
        EXPECT_EQ(game.referee->scoreboard->GetLocalScale(), Vec3(0.0f)) << "the board shrinks away";
    }
}

TEST_F(RefereeScoring, TheOutcomeIsAnnounced0Point75SecondsAfterTheLanding) {
    StartGame();
    Play({{1, true}, {1, true}});
    // The last round is not sent through Play, whose one-second wait would run past the moment
    // being tested.
    game.referee->Scored();
    ASSERT_TRUE(game.referee->RoundEnded(true));
    // The two checks, at 0.7 and 0.8 seconds, bracket the 0.75. RoundEnded has already returned
    // true, but the controller hears of it only later.
    Seconds(0.7);
    EXPECT_EQ(Difficulty(), 0) << "not yet";
    Seconds(0.1);
    EXPECT_EQ(Difficulty(), 1);
}

TEST_F(RefereeScoring, EveryStrikeAddsToThePotAndPulsesItsText) {
    StartGame();
    for (int strike = 1; strike <= 3; ++strike) {
        game.referee->Scored();
        EXPECT_EQ(game.referee->scoreCurrentRoundText->text, std::to_string(strike));
    }
    EXPECT_EQ(game.referee->GetState().currentRoundScore, 3);
    Platform::Object& pot = game.referee->scoreCurrentRoundText->GetObject();
    // No frame has run since the strikes, so the text still has its resting scale.
    EXPECT_EQ(pot.GetLocalScale(), Vec3(0.913f, 0.89f, 1.0f));
    // Near the top of the pulse: the text is enlarged and has turned green.
    Seconds(0.2);
    EXPECT_NEAR(pot.GetLocalScale().x, 1.16f, 0.01f);
    EXPECT_GT(game.referee->scoreCurrentRoundText->GetColour().g, 0.95f);
    EXPECT_LT(game.referee->scoreCurrentRoundText->GetColour().r, 0.05f);
    // At 0.45 seconds in all the pulse is over. Three strikes without a frame between them must
    // still end at the exact resting scale, not leave the text enlarged.
    Seconds(0.25);
    EXPECT_EQ(pot.GetLocalScale(), Vec3(0.913f, 0.89f, 1.0f)) << "there and back";
}

TEST_F(RefereeScoring, OnlyTheFirstTitleShowsTheLevelsRoundCount) {
    Level five = LevelOf(1);
    // Set before StartGame, which builds the match from these levels.
    five.levelsRounds = 5;
    levels = {five};
    StartGame();
    EXPECT_EQ(game.referee->roundText->text, "1/5");
    EXPECT_EQ(game.referee->GetState().levelRounds, 5);
    // The points stand at 1 + 2 = 3 to 1, so no tie-break can prolong the match and hide the
    // three-round rule.
    std::vector<Played> played = Play({{1, true}, {1, false}, {2, true}});
    EXPECT_EQ(played[0].titleAfter, "2/3");
    EXPECT_TRUE(played[2].endsMatch) << "the rule counts three rounds";
}

TEST_F(RefereeScoring, ANewMatchStartsFromNothingOnANormalBoard) {
    StartGame();
    // Ends 5 to 2 after three rounds, so there are scores, a round number and a changed board to
    // put back.
    Play({{4, true}, {2, false}, {1, true}});
    game.controller->SetupLevel();
    Referee::State score = game.referee->GetState();
    EXPECT_EQ(score.currentRound, 1);
    // Points are never negative, so a sum of zero means that each of the three is zero.
    EXPECT_EQ(score.playersScore + score.opponentScore + score.currentRoundScore, 0);
    EXPECT_EQ(game.referee->scoreboard->GetLocalScale(), Vec3(2.75f, 1.33f, 0.14f));
    for (Platform::TextLabel* text : {game.referee->scoreCurrentRoundText, game.referee->scoreOpponentText,
                                      game.referee->scorePlayerText}) {
        EXPECT_EQ(text->text, "0");
    }
}

class RefereeWatching : public Support::SceneFixture {};

TEST_F(RefereeWatching, TurnsAboutTheVerticalTowardTheBombAndBackWhenToldToStop) {
    StartGame();
    Platform::Object& referee = game.referee->GetObject();
    const Vec3 at = referee.GetPosition();
    Platform::Object& bomb = engine.GetScene().CreateObject("Bomb");
    // Three units higher than the referee: a turn that followed the height too would tilt the
    // forward direction and miss the flat one expected below.
    bomb.SetPosition(at + Vec3(-6.0f, 3.0f, 0.0f));
    game.referee->SetBallToFollow(bomb);
    // One frame is enough, as the turn toward the bomb is immediate and not eased.
    Frames(1);
    // Toward -x from where it stands, at another height: only the turn about the vertical counts.
    EXPECT_NEAR(glm::distance(referee.Forward(), Vec3(-1.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);

    bomb.SetPosition(at + Vec3(0.0f, -2.0f, 6.0f));
    Frames(1);
    EXPECT_NEAR(glm::distance(referee.Forward(), Vec3(0.0f, 0.0f, 1.0f)), 0.0f, 1e-4f);

    game.referee->StopFollowing();
    // Moved after the stop, so a referee still following would turn toward -x and not come to rest
    // at zero rotation.
    bomb.SetPosition(at + Vec3(-3.0f, 0.0f, 0.0f));
    Seconds(0.3);
    EXPECT_NEAR(glm::angle(referee.GetLocalRotation()), 0.0f, 1e-4f);
}

TEST_F(RefereeWatching, ABombThatIsGoneIsNoLongerWatched) {
    StartGame();
    Platform::Object& referee = game.referee->GetObject();
    Platform::Object& bomb = engine.GetScene().CreateObject("Bomb");
    bomb.SetPosition(referee.GetPosition() + Vec3(0.0f, 0.0f, -8.0f));
    game.referee->SetBallToFollow(bomb);
    Frames(1);
    // A copy taken while the bomb exists, to compare with after it is gone.
    Platform::Quat watching = referee.GetRotation();
    // Destroyed without a call to StopFollowing. The referee must cope with the vanished object
    // and keeps its last direction, whereas StopFollowing turns it back to zero.
    engine.GetScene().Destroy(bomb);
    Frames(3);
    EXPECT_EQ(referee.GetRotation(), watching);
}

} // namespace
