#pragma once
// Outside text made fit to echo in a message: what a person typed or a file held may carry terminal
// escape sequences, NUL bytes, broken UTF-8 or megabytes of one word. Printable ASCII and well-formed
// UTF-8 stay as they are; control bytes, invalid bytes and the code points that reorder or hide text
// become \xNN, one per byte; past the limit the text is cut with an ellipsis. Ordinary input comes
// back byte for byte, so messages about it read as before.

#include <cstddef>
#include <string>
#include <string_view>

namespace Platform {

class SafeText {
public:
    // Characters kept before the cut (an escaped byte counts as one): room for any name or number.
    static constexpr size_t DefaultLimit = 64;
    // For paths, which are long by nature but still must not carry a terminal's escapes.
    static constexpr size_t PathLimit = 1024;

    static std::string Of(std::string_view text, size_t limit = DefaultLimit);
    // The length of the well-formed UTF-8 sequence at the start of `text`, or 0 when it is not one.
    static size_t Utf8Length(std::string_view text);
};

} // namespace Platform
