/*
 * Sends failed checks through one replaceable function pointer, which SetHandler swaps, returning
 * the old one so that a caller can put it back.
 */
#include "platform/core/Assert.h"

#include "platform/core/Log.h"

#include <cstdlib>
#include <string>

namespace Platform {

namespace {
Assert::Handler& CurrentHandler() {
    // Set up on first use, so a check that fails during another file's static initialisation still
    // finds a handler.
    static Assert::Handler handler = &Assert::DefaultHandler;
    return handler;
}
} // namespace

void Assert::Fail(std::string_view condition, std::string_view message, const char* file, int line) {
    CurrentHandler()(condition, message, file, line);
}

Assert::Handler Assert::SetHandler(Handler handler) {
    Handler previous = CurrentHandler();
    // Null brings back the default, so Fail can call the pointer untested.
    CurrentHandler() = handler ? handler : &DefaultHandler;
    return previous;
}

void Assert::DefaultHandler(std::string_view condition, std::string_view message, const char* file,
                            int line) {
    std::string text = std::string(file) + ":" + std::to_string(line) + ": " + std::string(message) + " (" +
                       std::string(condition) + ")";
#ifdef NDEBUG
    Log::Warning(text);
#else
    Log::Error(text);
    std::abort();
#endif
}

} // namespace Platform
