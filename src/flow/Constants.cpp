/*
 * Turns enumerators into text, one switch per enumeration. The switches have no default, so a
 * compiler that warns of unhandled enumerators can point at one added without a name; the return
 * after each switch covers numbers cast from elsewhere. The views refer to string literals and
 * stay valid for the whole run.
 */
#include "flow/Constants.h"

namespace Project::Scripts {

// Names as snapshots and logs write them; a value outside the enumeration reads as "?".
std::string_view Constants::Name(GameSate value) {
    switch (value) {
    case GameSate::Playing:
        return "Playing";
    case GameSate::OverUI:
        return "OverUI";
    }
    return "?";
}

// The argument's type picks the overload: 0 reads as "None" here but as "Playing" for a GameSate.
std::string_view Constants::Name(DataResetMode value) {
    switch (value) {
    case DataResetMode::None:
        return "None";
    case DataResetMode::All:
        return "All";
    case DataResetMode::AllButLevel:
        return "AllButLevel";
    }
    return "?";
}

std::string_view Constants::Name(PlayerState value) {
    switch (value) {
    case PlayerState::Idle:
        return "Idle";
    case PlayerState::Moving:
        return "Moving";
    case PlayerState::Serve:
        return "Serve";
    case PlayerState::Hit:
        return "Hit";
    case PlayerState::GameOver:
        return "GameOver";
    }
    return "?";
}

std::string_view Constants::Name(TextFeedback value) {
    switch (value) {
    case TextFeedback::RacketHitBall:
        return "RacketHitBall";
    case TextFeedback::BallHitPlayer:
        return "BallHitPlayer";
    case TextFeedback::DodgedBall:
        return "DodgedBall";
    case TextFeedback::OpponentDodgedBall:
        return "OpponentDodgedBall";
    }
    return "?";
}

} // namespace Project::Scripts
