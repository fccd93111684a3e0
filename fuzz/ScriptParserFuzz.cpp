// Scenario scripts as anyone might write them: any bytes. The parser either accepts the whole
// script or refuses it with one "FILE:LINE: message" that echoes nothing raw (no control byte, no
// broken UTF-8, no endless word); accepted commands keep their line numbers in order, inside the
// script.

#include "platform/core/SafeText.h"
#include "tools/ScriptParser.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using Project::Scripts::ScriptParser;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ScriptParser::Result result = ScriptParser::Parse("fuzz.txt", text);
    if (result.ok == !result.error.empty()) {
        std::abort();
    }
    if (!result.ok && (!result.error.starts_with("fuzz.txt:") || !result.commands.empty())) {
        std::abort();
    }
    if (Platform::SafeText::Of(result.error, result.error.size()) != result.error ||
        result.error.size() > 512) {
        std::abort();
    }
    int previous = 0;
    for (const auto& command : result.commands) {
        if (command.line <= previous) {
            std::abort();
        }
        previous = command.line;
    }
    return 0;
}
