/*
 * Passes log messages to a single shared sink, which starts as the stderr writer and can be
 * replaced through SetSink.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace Platform {

namespace {
// The function-local static is built on first use, so logging works even during other files'
// static initialisation.
Log::Sink& CurrentSink() {
    static Log::Sink sink = &Log::WriteToStderr;
    return sink;
}
} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    Sink& sink = CurrentSink();
    // An empty sink drops the message.
    if (sink) {
        sink(level, message);
    }
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::WriteToStderr(LogLevel level, std::string_view message) {
    std::string_view name = LevelName(level);
    // The precision bounds each print, since a string_view need not end in a null.
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(message.size()), message.data());
}

std::string_view Log::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Information:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

} // namespace Platform
