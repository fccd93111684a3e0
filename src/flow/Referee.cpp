/*
 * Keeps the score of a match on the scoreboard and turns the referee towards the ball. SetScore
 * starts a match and Scored adds to a pot for the running round. RoundEnded answers at once
 * whether the match is decided, then leaves the rest to a chain of tween callbacks: the pot goes
 * to the winner's total, the round advances, and either the result goes to the GameController or
 * the next title appears and the board shrinks back. Following the ball shares no state with the
 * scoring.
 */
#include "flow/Referee.h"

#include "flow/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/TweenEngine.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiTweens.h"

#include <cmath>
#include <string>

namespace Project::Scripts {

using Platform::LoopType;
using Platform::Object;
using Platform::TextLabel;
using Platform::UiTweens;
using Platform::Vec3;
using Platform::Vec4;

namespace {
const Vec3 BoardScale{2.75f, 1.33f, 0.14f};
const Vec4 White{1.0f, 1.0f, 1.0f, 1.0f};
const Vec4 Green{0.0f, 1.0f, 0.0f, 1.0f};
} // namespace

Referee::State Referee::GetState() const {
    return {_currentRound, _currentRoundScore, _playersScore, _opponentScore, _levelRounds};
}

void Referee::SetScore(int levelRounds) {
    _levelRounds = levelRounds;
    _currentRound = 1;
    _currentRoundScore = 0;
    _playersScore = 0;
    _opponentScore = 0;
    // Only the first title shows the level's round count; the rule and later titles count three.
    roundText->text = "1/" + std::to_string(levelRounds);
    // Set directly, because a decided match leaves the board shrunk to zero.
    scoreboard->SetLocalScale(BoardScale);
    scoreCurrentRoundText->text = "0";
    scoreOpponentText->text = "0";
    scorePlayerText->text = "0";
}

void Referee::Scored() {
    _currentRoundScore += 1;
    auto& tweens = GetEngine().Tweens();
    Object& pot = scoreCurrentRoundText->GetObject();
    // The colour pulse runs on the label and the scale pulse on its object, so both are stopped.
    // With the resets below, a point scored in mid-pulse starts from the resting look; a yoyo
    // begun half-grown would return to that size.
    tweens.KillByKey(scoreCurrentRoundText);
    tweens.KillByKey(&pot);
    pot.SetLocalScale({0.913f, 0.89f, 1.0f});
    scoreCurrentRoundText->SetColour(White);
    tweens.Scale(pot, Vec3(1.16f, 1.13f, 1.0f), 0.2f).Loops(2, LoopType::Yoyo);
    UiTweens::Colour(*scoreCurrentRoundText, Green, 0.2f).Loops(2, LoopType::Yoyo);
    scoreCurrentRoundText->text = std::to_string(_currentRoundScore);
}

bool Referee::RoundEnded(bool playerWon) {
    auto grown = GetEngine().Tweens().Scale(*scoreboard, Vec3(3.58f, 1.73f, 0.14f), 0.25f);
    if (playerWon) {
        grown.OnComplete(Platform::Callback::Of<&Referee::AddPointsToPlayer>(this));
    } else {
        grown.OnComplete(Platform::Callback::Of<&Referee::AddPointsToOpponent>(this));
    }
    // The pot is still unpaid here, since the callbacks above run only when the board has grown,
    // so it is added to the winner's side by hand. In round 3, at 2 to 5 with a pot of 3, the
    // winner reaches 5 to 5 and the answer is false: a tie-break follows.
    int32_t winner = playerWon ? _playersScore : _opponentScore;
    int32_t loser = playerWon ? _opponentScore : _playersScore;
    return _currentRound > 2 && winner + _currentRoundScore != loser;
}

void Referee::AddPointsToPlayer() {
    AddPointsTo(_playersScore, *scorePlayerText);
}

void Referee::AddPointsToOpponent() {
    AddPointsTo(_opponentScore, *scoreOpponentText);
}

void Referee::AddPointsTo(int32_t& total, TextLabel& totalText) {
    // The total changes now, but its label waits 0.25 until the pot's label has run down to 0. The
    // next round's step hangs on that label's tween, 0.5 from here.
    total += _currentRoundScore;
    _currentRoundScore = 0;
    auto& tweens = GetEngine().Tweens();
    UiTweens::Text(*scoreCurrentRoundText, "0", 0.25f);
    Object& totalObject = totalText.GetObject();
    totalObject.SetLocalScale({0.724f, 1.93f, 1.0f});
    totalText.SetColour(White);
    tweens.Scale(totalObject, Vec3(0.95f, 2.54f, 1.0f), 0.2f).Delay(0.25f).Loops(2, LoopType::Yoyo);
    UiTweens::Colour(totalText, Green, 0.2f).Loops(2, LoopType::Yoyo).Delay(0.25f);
    UiTweens::Text(totalText, std::to_string(total), 0.25f)
        .Delay(0.25f)
        .OnComplete(Platform::Callback::Of<&Referee::NextRoundAnim>(this));
}

void Referee::NextRoundAnim() {
    _currentRound += 1;
    auto& tweens = GetEngine().Tweens();
    // Tests the same rule as RoundEnded, now with the round advanced and the pot paid: its "> 2"
    // is ">= 4" here. Level scores keep adding tie-break rounds until one side leads.
    if (_currentRound >= 4 && _playersScore != _opponentScore) {
        tweens.Scale(*scoreboard, Vec3(0.0f), 0.25f).Delay(0.1f);
        // The result goes out at once, without waiting for the board to shrink.
        if (_playersScore > _opponentScore) {
            GameController::Instance->LevelCompleted();
        } else {
            GameController::Instance->LevelFailed();
        }
        return;
    }
    Object& title = roundText->GetObject();
    title.SetLocalScale({0.91f, 0.88f, 1.0f});
    roundText->SetColour(White);
    tweens.Scale(title, Vec3(1.09f, 1.056f, 1.0f), 0.2f).Loops(2, LoopType::Yoyo);
    UiTweens::Colour(*roundText, Green, 0.2f).Loops(2, LoopType::Yoyo).Delay(0.25f);
    bool tieBreak = _playersScore == _opponentScore && _currentRound >= 4;
    UiTweens::Text(*roundText, tieBreak ? std::string("Tie-break") : std::to_string(_currentRound) + "/3",
                   0.25f)
        .OnComplete(Platform::Callback::Of<&Referee::ResetBoardScale>(this));
}

void Referee::ResetBoardScale() {
    GetEngine().Tweens().Scale(*scoreboard, BoardScale, 0.25f).Delay(0.1f);
}

void Referee::SetBallToFollow(Object& ball) {
    _ballToFollow = ball.GetRef();
}

void Referee::StopFollowing() {
    // Without this, OnFrame would overwrite the turn back to zero on every frame.
    _ballToFollow = {};
    GetEngine().Tweens().LocalRotate(GetObject(), Vec3(0.0f), 0.25f);
}

void Referee::OnFrame() {
    if (_ballToFollow.IsNone()) {
        return;
    }
    Object* ball = GetObject().GetScene().Resolve(_ballToFollow);
    if (ball == nullptr) {
        return;
    }
    // Look at the bomb's x and z at the referee's own height: a turn about the vertical only.
    Vec3 toBall = ball->GetPosition() - GetObject().GetPosition();
    // A ball straight above or below gives no direction, so the referee keeps its facing instead
    // of snapping to yaw 0.
    if (toBall.x == 0.0f && toBall.z == 0.0f) {
        return;
    }
    // Yaw is measured from +z towards +x, hence x first: an offset of x 1, z 1 gives 45 degrees.
    float yaw = std::atan2(toBall.x, toBall.z) * 57.29577951308232f;
    GetObject().SetEulerAngles({0.0f, yaw, 0.0f});
}

} // namespace Project::Scripts
