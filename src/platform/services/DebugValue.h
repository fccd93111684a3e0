#pragma once
// The values a debug option can hold, and their text form for scripts and the panel.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Platform {

enum class DebugValueType : uint8_t { Int, Float, Bool, String };

// Alternatives in the order of DebugValueType.
using DebugValue = std::variant<int32_t, float, bool, std::string>;

inline DebugValueType TypeOf(const DebugValue& value) {
    return static_cast<DebugValueType>(value.index());
}

std::string_view DebugValueTypeName(DebugValueType type);
// What a value of the type looks like, for error messages: "a whole number", ...
std::string_view DebugValueTypeHint(DebugValueType type);

// Shortest text that reads back to the same value; bools as true/false.
std::string FormatDebugValue(const DebugValue& value);

// Ints: decimal within 32 bits. Floats: decimal or exponent form, finite. Bools: true, false, 1, 0.
// Strings: the text as given. Numbers and bools may have surrounding spaces.
std::optional<DebugValue> ParseDebugValue(DebugValueType type, std::string_view text);

} // namespace Platform
