/*
 * Records log lines by swapping its own sink into Log on construction and putting the old one back
 * on destruction.
 */
#include "platform/core/LogCapture.h"

namespace Platform {

LogCapture::LogCapture() {
    _previous = Log::SetSink([this](LogLevel level, std::string_view text) {
        // Copies the text, because the view may not outlive the call.
        _lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    // Nested captures must end newest first.
    Log::SetSink(std::move(_previous));
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const Line& line : _lines) {
        if (line.level == level && line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int count = 0;
    for (const Line& line : _lines) {
        count += line.level == level ? 1 : 0;
    }
    return count;
}

} // namespace Platform
