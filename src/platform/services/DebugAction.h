#pragma once
// A parameterless operation of a debug options object, shown as a button.

#include <functional>
#include <string>

namespace Platform {

struct DebugAction {
    std::string name;
    std::string category; // the title it is listed under
    std::function<void()> run;
};

} // namespace Platform
