/*
 * Lets a test ask which assertions were raised, by searching the recorded messages for a fragment.
 * The list is static because the handler is a static function with no recorder to write to, so
 * recorders share it.
 */
#pragma once
// Replaces the assertion handler while it lives, keeping each message instead of aborting.

#include "platform/core/Assert.h"

#include <string>
#include <string_view>
#include <vector>

namespace Support {

class AssertRecorder {
public:
    // Clearing drops what an earlier recorder left behind.
    AssertRecorder() : _previous(Platform::Assert::SetHandler(&Record)) { Messages().clear(); }
    ~AssertRecorder() { Platform::Assert::SetHandler(_previous); }
    // A copy would put the previous handler back a second time.
    AssertRecorder(const AssertRecorder&) = delete;
    AssertRecorder& operator=(const AssertRecorder&) = delete;

    static std::vector<std::string>& Messages() {
        static std::vector<std::string> messages;
        return messages;
    }
    bool Saw(std::string_view fragment) const {
        for (const std::string& message : Messages()) {
            if (message.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    static void Record(std::string_view, std::string_view message, const char*, int) {
        Messages().emplace_back(message);
    }

    Platform::Assert::Handler _previous;
};

} // namespace Support
