#pragma once
// One line of a scenario script, read and checked.

#include "platform/core/Math.h"

#include <optional>
#include <string>

namespace Project::Scripts {

enum class ScriptVerb {
    Wait,  // seconds of real time, in whole 1/60 s frames
    Tap,   // the object named `name`, as a finger on its centre
    TapAt, // the canvas point `point`
    Pause,
    Resume,
    Quit,
    Dump,  // the snapshot, one JSON line
    Store, // the save store's keys and values, one JSON line
    Debug, // the debug option or action `name`: set to `value`, or read when there is none
};

struct ScriptCommand {
    ScriptVerb verb = ScriptVerb::Dump;
    int line = 0; // 1-based, in the script's file
    double seconds = 0.0;
    std::string name;
    Platform::Vec2 point{0.0f};
    std::optional<std::string> value;
};

} // namespace Project::Scripts
