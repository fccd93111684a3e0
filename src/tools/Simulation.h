#pragma once
// Whole matches played headless on the real scene and rules: the autopilot holds the player's
// controls, the opponent plays itself, and at each level-over screen the plain reward is taken (or
// "Retry" pressed) as a person would. Frames are stepped as fast as the machine goes. The save
// store lives in memory, so a simulation never touches the player's record.
//
// `simulate`, the soak test and the benchmarks all play through this.

#include "tools/GameOptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class RectTransform;
}

namespace Project::Scripts {

class GameSession;

class Simulation {
public:
    // No round of a sound game goes this long without a strike; one that does is reported stuck.
    static constexpr double StuckRoundSeconds = 180.0;

    struct Settings {
        float skill = 0.8f;
        uint64_t seed = 1;
        std::string content; // empty: the compiled-in records
        int32_t level = 0; // 0-based, where the first match is played; past the last, counted from the first
    };

    // How a round ended: the bomb blew up on one side, coming at its face or, back off the end wall,
    // at its back.
    struct Round {
        bool playerServed = false;
        bool playerStruck = false;
        bool fromBehind = false;
        int32_t strikes = 0;       // the serve's included
        int32_t playerStrikes = 0; // the player's, the serve's included
        int32_t pot = 0;           // what the other side took
        double seconds = 0.0;
        int32_t passedPlayer = 0; // times the bomb went by the player, unreturned, toward its end wall

        // The player's strikes, the serve left out. Strikes need not alternate: a bomb the opponent
        // lets by can come back off the far wall to the player.
        int32_t PlayerReturns() const { return playerStrikes - (playerServed ? 1 : 0); }
        // Bombs that came at the player's face: returned, gone by, or blown up there.
        int32_t MetFromTheFront() const {
            return PlayerReturns() + passedPlayer + (playerStruck && !fromBehind ? 1 : 0);
        }
    };

    struct Match {
        int32_t level = 0; // 1-based
        int32_t difficulty = 0;
        bool playerWon = false;
        int32_t playerTotal = 0;
        int32_t opponentTotal = 0;
        int32_t rounds = 0;
        int32_t strikes = 0;
        int32_t knockouts = 0;
        double gameSeconds = 0.0;
        double totalRoundSeconds = 0.0;
        double longestRoundSeconds = 0.0;
        // Set when a round ran past StuckRoundSeconds; the match was abandoned there.
        bool stuck = false;
        std::string stuckReason;
        std::vector<Round> roundDetail; // in the order played
    };

    struct Opened {
        std::unique_ptr<Simulation> simulation;
        std::string error; // one line, set when there is none
    };
    [[nodiscard]] static Opened Open(const Settings& settings);

    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // Plays the match of the current level at this difficulty, from its serve prompt to the
    // level-over screen. The screen is left at the start of the next call, once the next
    // difficulty is known, since the next level's set-up gives it to the opponent.
    // Without a difficulty the game's own one plays: one step up after a win, one down after a loss.
    // The record is reused match after match, so that play allocates nothing for it; it holds
    // until the next call.
    const Match& PlayMatch(std::optional<int32_t> difficulty);

    GameSession& Session() { return *_session; }
    // Game time played so far, in scaled seconds.
    double GameSeconds() const;

private:
    explicit Simulation(std::unique_ptr<GameSession> session);

    void Step();
    bool WaitForMatchStart(double timeoutSeconds);
    // Takes the plain reward or presses "Retry", and past the last level starts afresh.
    void LeaveLevelOver(std::optional<int32_t> difficulty, Match& match);
    // Steps, doing `eachFrame` before each step, until the scene has been built anew; false when
    // the game time passes `deadline` first.
    bool StepUntilReloaded(double deadline, const std::function<void()>& eachFrame);
    // A finger on the button's centre, when it is shown and answers; true when it was pressed.
    bool TapButton(const Platform::RectTransform* rect);

    std::unique_ptr<GameSession> _session;
    bool _started = false;
    Match _match;
};

} // namespace Project::Scripts
