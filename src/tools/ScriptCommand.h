#pragma once
// One line of a scenario script, read and checked.

#include "platform/core/Math.h"
#include "platform/services/AdsStandInMode.h"

#include <optional>
#include <string>
#include <string_view>

namespace Project::Scripts {

enum class ScriptVerb {
    Wait,  // seconds of real time, in whole 1/60 s frames
    Tap,   // the object named `name`, as a finger on its centre
    TapAt, // the canvas point `point`
    Pause,
    Resume,
    Quit,
    Dump,      // the snapshot, one JSON line
    Store,     // the save store's keys and values, one JSON line
    Debug,     // the debug option or action `name`: set to `value`, or read when there is none
    Joystick,  // the registered joystick's axes `point`, held until the next joystick line
    Autopilot, // the autopilot on at `skill`, or off when there is none
    Until,     // frames of 1/60 s until `event`, for at most `seconds`
    Ads,       // the ads stand-in's mode `adsMode`
    Shot,      // the picture now, as the PNG file `name` (windowed runs; headless ones skip it)
    Setting,   // the second settings page's `name` set to `value`, as the page would set it
};

// What `until` waits for. A state (the prompt, the over screen, the last panel) may hold already;
// a happening (a set-up, a round's end, a knock-out) must come after the line starts.
enum class ScriptEvent {
    LevelSetup,         // a level was set up: the referee's score started afresh, or a reload set one up
    ServePrompt,        // the serve prompt is shown and a finger on it would press it
    RoundEnd,           // the referee moved the pot to a side
    Knockout,           // a character went down: in GameOver with the bomb exploding or gone
    LevelOver,          // the game state is the over screen's
    AllLevelsCompleted, // the all-levels-completed panel is open
};

struct ScriptEventName {
    ScriptEvent event;
    std::string_view name;
};
inline constexpr ScriptEventName ScriptEventNames[] = {
    {ScriptEvent::LevelSetup, "level-setup"}, {ScriptEvent::ServePrompt, "serve-prompt"},
    {ScriptEvent::RoundEnd, "round-end"},     {ScriptEvent::Knockout, "knockout"},
    {ScriptEvent::LevelOver, "level-over"},   {ScriptEvent::AllLevelsCompleted, "all-levels-completed"},
};

struct ScriptCommand {
    ScriptVerb verb = ScriptVerb::Dump;
    int line = 0; // 1-based, in the script's file
    double seconds = 0.0;
    std::string name;
    Platform::Vec2 point{0.0f};
    std::optional<std::string> value;
    std::optional<float> skill;
    ScriptEvent event = ScriptEvent::LevelSetup;
    Platform::AdsStandInMode adsMode = Platform::AdsStandInMode::Ready;
};

} // namespace Project::Scripts
