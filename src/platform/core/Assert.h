#pragma once
// Programmer mistakes go through one handler that tests can replace. By default a failed
// check logs an error and aborts in debug builds; release builds log and carry on.

#include <string_view>

namespace Platform {

class Assert {
public:
    using Handler = void (*)(std::string_view condition, std::string_view message, const char* file,
                             int line);

    static void Fail(std::string_view condition, std::string_view message, const char* file, int line);
    static Handler SetHandler(Handler handler);
    static void DefaultHandler(std::string_view condition, std::string_view message, const char* file,
                               int line);
};

} // namespace Platform

#define PLATFORM_ASSERT(condition, message)                                                                  \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            ::Platform::Assert::Fail(#condition, (message), __FILE__, __LINE__);                             \
        }                                                                                                    \
    } while (false)
