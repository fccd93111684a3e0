/*
 * Converts debug option values to text and back, with a DebugValueType choosing the branch.
 * Numbers are trimmed, lose one leading plus and must then parse to their last character; bools
 * must match a fixed word, and strings pass through untouched. Text that does not fit the type
 * gives an empty optional. The functions keep no state between calls.
 */
#include "platform/services/DebugValue.h"

#include "platform/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <type_traits>

namespace Platform {

namespace {

// Strips spaces and tabs only, so a trailing newline stays and makes a number or bool fail to
// parse. Empty or blank text gives an empty view.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// from_chars takes no leading plus; a person writing "+3" means 3.
std::string_view DropPlus(std::string_view text) {
    // "+-3" keeps its plus and is refused; dropping it would let the text through as -3.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    text = DropPlus(Trim(text));
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = [&] {
        if constexpr (std::is_floating_point_v<T>) {
            return NumberText::Parse(text.data(), end, value);
        } else {
            return std::from_chars(text.data(), end, value);
        }
    }();
    // Reaching the end matters as much as the error code: as an int, "12abc" parses 12 without
    // error but stops at the 'a'. 2147483648 fails through the error code, being out of range.
    if (text.empty() || error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::string_view DebugValueTypeName(DebugValueType type) {
    switch (type) {
    case DebugValueType::Int:
        return "int";
    case DebugValueType::Float:
        return "float";
    case DebugValueType::Bool:
        return "bool";
    case DebugValueType::String:
        return "string";
    }
    return "unknown";
}

std::string_view DebugValueTypeHint(DebugValueType type) {
    switch (type) {
    case DebugValueType::Int:
        return "a whole number from -2147483648 to 2147483647";
    case DebugValueType::Float:
        return "a number";
    case DebugValueType::Bool:
        return "true, false, 1 or 0";
    case DebugValueType::String:
        return "any text";
    }
    return "unknown";
}

std::string FormatDebugValue(const DebugValue& value) {
    switch (TypeOf(value)) {
    case DebugValueType::Int:
        return std::to_string(std::get<int32_t>(value));
    case DebugValueType::Float: {
        char text[32];
        // The end pointer sets the string's length, so the buffer needs no terminator.
        const auto result = NumberText::Shortest(text, text + sizeof text, std::get<float>(value));
        return std::string(text, result.ptr);
    }
    case DebugValueType::Bool:
        return std::get<bool>(value) ? "true" : "false";
    case DebugValueType::String:
        return std::get<std::string>(value);
    }
    return {};
}

std::optional<DebugValue> ParseDebugValue(DebugValueType type, std::string_view text) {
    switch (type) {
    case DebugValueType::Int:
        if (auto value = ParseNumber<int32_t>(text)) {
            return DebugValue{*value};
        }
        return std::nullopt;
    case DebugValueType::Float:
        // Infinity and NaN are refused here, whatever the number parser accepts.
        if (auto value = ParseNumber<float>(text); value && std::isfinite(*value)) {
            return DebugValue{*value};
        }
        return std::nullopt;
    case DebugValueType::Bool: {
        // Matching is case-sensitive: " 1 " gives true, "True" gives nothing.
        const std::string_view word = Trim(text);
        if (word == "true" || word == "1") {
            return DebugValue{true};
        }
        if (word == "false" || word == "0") {
            return DebugValue{false};
        }
        return std::nullopt;
    }
    case DebugValueType::String:
        return DebugValue{std::string(text)};
    }
    return std::nullopt;
}

} // namespace Platform
