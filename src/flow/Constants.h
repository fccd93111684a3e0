/*
 * Gives the game one shared set of key strings and numbered states, with Name overloads that turn
 * a state into text. The keys are compile-time views of literals, so using one allocates nothing.
 */
#pragma once
// The save keys and the game's enumerations, all 32-bit.

#include <cstdint>
#include <string_view>

namespace Project::Scripts {

enum class GameSate : int32_t { Playing = 0, OverUI = 1 };
enum class DataResetMode : int32_t { None = 0, All = 1, AllButLevel = 2 };
enum class PlayerState : int32_t { Idle = 0, Moving = 1, Serve = 2, Hit = 3, GameOver = 4 };
enum class TextFeedback : int32_t {
    RacketHitBall = 0,
    BallHitPlayer = 1,
    DodgedBall = 2,
    OpponentDodgedBall = 3
};

class Constants {
public:
    // Values are stored under these exact texts; change one and what was saved under the old text
    // is no longer found.
    static constexpr std::string_view Level = "LEVEL";
    static constexpr std::string_view Difficulty = "DIFFICULTY";
    static constexpr std::string_view Currency = "CURRENCY";
    static constexpr std::string_view SoundOn = "SOUNDON";
    static constexpr std::string_view MusicOn = "MUSICON";
    // The text differs from the constant's name here, so search for both.
    static constexpr std::string_view DeviceSupportsVibration = "DEVICESUPPORTSHAPTIC";
    static constexpr std::string_view VibrationOn = "VIBRATIONON";

    static std::string_view Name(GameSate value);
    static std::string_view Name(DataResetMode value);
    static std::string_view Name(PlayerState value);
    static std::string_view Name(TextFeedback value);
};

} // namespace Project::Scripts
