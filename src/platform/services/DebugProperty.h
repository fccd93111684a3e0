#pragma once
// An editable value of a debug options object, reached through its own getter and setter.

#include "platform/services/DebugValue.h"

#include <functional>
#include <string>

namespace Platform {

struct DebugProperty {
    std::string name;
    std::string category; // the title it is listed under
    DebugValueType type = DebugValueType::Int;
    std::function<DebugValue()> get;            // returns a value of `type`
    std::function<void(const DebugValue&)> set; // given only values of `type`
};

} // namespace Platform
