#pragma once
// Keeps the score of the match and shows it on the scoreboard's world-space texts. Every racket
// strike, the serve's included, adds a point to the pot of the round; the side whose opponent is
// struck takes the pot. After the third round the match ends as soon as the totals differ, with
// "Tie-break" rounds while they are level; the result goes to the game controller. The referee's
// own object turns to watch the bomb in play.

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

#include <cstdint>

namespace Platform {
class Object;
class TextLabel;
} // namespace Platform

namespace Project::Scripts {

class Referee final : public Platform::Component {
public:
    Platform::Object* scoreboard = nullptr;               // normal scale (2.75, 1.33, 0.14)
    Platform::TextLabel* roundText = nullptr;             // the round title
    Platform::TextLabel* scoreCurrentRoundText = nullptr; // the pot
    Platform::TextLabel* scoreOpponentText = nullptr;
    Platform::TextLabel* scorePlayerText = nullptr;

    // A read-only copy of the score, for snapshots, tools and tests.
    struct State {
        int32_t currentRound;
        int32_t currentRoundScore; // the pot
        int32_t playersScore;
        int32_t opponentScore;
        int32_t levelRounds;
    };
    State GetState() const;

    void SetScore(int levelRounds);
    void Scored();
    // True when this round ends the match; decided at once, before the pot moves.
    bool RoundEnded(bool playerWon);
    void AddPointsToPlayer();
    void AddPointsToOpponent();
    void NextRoundAnim();
    void ResetBoardScale();
    void SetBallToFollow(Platform::Object& ball);
    void StopFollowing();

    void OnFrame() override;

private:
    // Both totals animate alike; only the total and its text differ.
    void AddPointsTo(int32_t& total, Platform::TextLabel& totalText);

    int32_t _currentRound = 0;
    int32_t _currentRoundScore = 0;
    int32_t _playersScore = 0;
    int32_t _opponentScore = 0;
    int32_t _levelRounds = 0;
    Platform::ObjectRef _ballToFollow; // goes stale when the bomb is destroyed or pooled
};

} // namespace Project::Scripts
