#pragma once
// The answer to a debug command: an error message, or the option's value when one was read.

#include <string>

namespace Platform {

struct [[nodiscard]] DebugCommandResult {
    bool ok = false;
    std::string text; // the error when not ok; the value read, or empty
};

} // namespace Platform
