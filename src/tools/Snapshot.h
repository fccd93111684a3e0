#pragma once
// The state of a running game as one JSON line, for scripts and tests:
//   time, timeScale, fixedDeltaTime          scaled seconds since start and the engine's time settings
//   gameState, level, difficulty, currency   level is the 1-based number (the store's LEVEL + 1)
//   settings {sound, music, vibration, vibrationSupported}
//   referee {round, pot, player, opponent, roundText}
//   player, opponent {state, position}       position of the character object, [x, y, z]; the
//                                            opponent's also target, where it walks to
//   opponentSpeed                            its walking step per physics step
//   ball                                     null, or {position, velocity, zClamp, xClamp, paused}
//   texts {tapToServeText, levelsBarLevelText, currencyText, levelOverTitle, levelOverAmount,
//          levelOverNormalCaption}
//   shown                                    names of the UI objects and prompts now on screen
//   haptics {light, medium, heavy, transient, intensity, sharpness}
//                                            pulses sent since start, and the last transient's settings
//   camera {position, rotation, fov, shot}   rotation as Euler degrees; shot: the director's move
//   words                                    the floating words out now: {text, kind, position, alpha}
//   crowd {seated, cheering, attendance}     attendance: the level's range of percentages
//   audio {music, crowd, played, voices}     volumes, plays per clip name since start, clips sounding
//   racket {player, opponent}                each {state: hand, flying or broken; position}
//   debris, effects, confetti                pieces lying, effects out by item name, fireworks fired
//   levelsBar {markers, visible}             markers: won, current or ahead, first to fifth
//   rewardCoins                              coins of a reward in flight
// Enumerations are written by name.
//
// A UI object is shown when it is active and something of it can be seen or tapped: a graphic on it
// or below it, active, whose rectangle is not collapsed and lies at least partly on the canvas, and
// that is not fully transparent, or that catches taps for a button.

#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class Engine;
class Object;
} // namespace Platform

namespace Project::Scripts {

class GameSession;
struct GameSceneParts;

class Snapshot {
public:
    // The UI objects and prompts the `shown` list is drawn from, in the order it lists them.
    static const std::vector<std::string_view>& Watched();

    static std::string Write(GameSession& session);
    // The same, of a game scene that runs in any loop: the engine and where its build put things.
    static std::string Write(Platform::Engine& engine, const GameSceneParts& parts);
    static bool IsShown(const Platform::Object& object);
    static std::vector<std::string> ShownNames(GameSession& session);
    static std::vector<std::string> ShownNames(Platform::Engine& engine, const GameSceneParts& parts);
};

} // namespace Project::Scripts
