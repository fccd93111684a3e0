#pragma once
// The engine's log: three levels to stderr, or to whatever sink a test installs.

#include <functional>
#include <string_view>

namespace Platform {

enum class LogLevel { Information, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view message) { Write(LogLevel::Information, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // Returns the sink it replaced, so that a capture can put it back.
    static Sink SetSink(Sink sink);
    static void WriteToStderr(LogLevel level, std::string_view message);
    static std::string_view LevelName(LogLevel level);
};

} // namespace Platform
