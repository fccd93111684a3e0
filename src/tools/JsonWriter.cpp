/*
 * Builds JSON text by appending to one string, with the commas worked out from two pieces of
 * state: a stack with one flag per open object or array, and a mark that a key has just been
 * written. Keys, values and opening brackets go through BeforeValue, which decides whether a comma
 * is due. The nesting is not checked, so an End call must match an open Begin.
 */
#include "tools/JsonWriter.h"

#include "platform/core/NumberText.h"
#include "platform/core/SafeText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <type_traits>

namespace Project::Scripts {

namespace {

// The branch is chosen at compile time by the value's type. The buffer is ample for integers: an
// int64_t needs at most 20 characters.
template <class T>
void AppendShortest(std::string& out, T value) {
    char buffer[64];
    auto [end, error] = [&] {
        if constexpr (std::is_floating_point_v<T>) {
            return Platform::NumberText::Shortest(buffer, buffer + sizeof buffer, value);
        } else {
            return std::to_chars(buffer, buffer + sizeof buffer, value);
        }
    }();
    if (error == std::errc()) {
        out.append(buffer, end);
    }
}

} // namespace

// For {"a":1,"b":2}: key a finds the object's flag false, writes no comma and sets it; the 1 finds
// _afterKey set, clears it and returns; key b finds the flag true and writes the comma. At the top
// level the stack is empty and nothing is written.
void JsonWriter::BeforeValue() {
    if (_afterKey) {
        _afterKey = false;
        return;
    }
    if (!_hasItems.empty()) {
        if (_hasItems.back()) {
            _text += ',';
        }
        _hasItems.back() = true;
    }
}

JsonWriter& JsonWriter::BeginObject() {
    BeforeValue();
    _text += '{';
    // Pushed after BeforeValue, which must still see the flag of the enclosing object or array.
    _hasItems.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    _text += '}';
    _hasItems.pop_back();
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    _text += '[';
    _hasItems.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    _text += ']';
    _hasItems.pop_back();
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    BeforeValue();
    AppendQuoted(_text, key);
    _text += ':';
    _afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view value) {
    BeforeValue();
    AppendQuoted(_text, value);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    _text += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    _text += "null";
    return *this;
}

JsonWriter& JsonWriter::Int(int64_t value) {
    BeforeValue();
    AppendShortest(_text, value);
    return *this;
}

JsonWriter& JsonWriter::Float(float value) {
    if (!std::isfinite(value)) {
        // Null calls BeforeValue itself. Calling it before this test too would clear _afterKey
        // early and put a comma between the key and its null.
        return Null();
    }
    BeforeValue();
    AppendShortest(_text, value == 0.0f ? 0.0f : value); // no "-0"
    return *this;
}

JsonWriter& JsonWriter::Double(double value) {
    if (!std::isfinite(value)) {
        return Null();
    }
    BeforeValue();
    AppendShortest(_text, value == 0.0 ? 0.0 : value);
    return *this;
}

JsonWriter& JsonWriter::Vector(Platform::Vec3 value) {
    BeginArray();
    // The parts are judged one by one: (1, NaN, 2) gives [1,null,2].
    Float(value.x).Float(value.y).Float(value.z);
    return EndArray();
}

void JsonWriter::AppendQuoted(std::string& out, std::string_view value) {
    out += '"';
    for (size_t at = 0; at < value.size(); ++at) {
        const char c = value[at];
        // Where char is signed, bytes from 0x80 up are negative; without the cast they would miss
        // the test below.
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            // Well-formed UTF-8 passes through as it is; a byte that is not becomes U+FFFD, so that
            // the line stays JSON whatever a damaged store holds.
            const size_t length = Platform::SafeText::Utf8Length(value.substr(at));
            // Zero marks a byte that starts no well-formed sequence. Only that byte is replaced,
            // and the loop goes on with the next one.
            if (length == 0) {
                out += "\\ufffd";
            } else {
                out.append(value.substr(at, length));
                // The loop's own step adds the last one: a three-byte sequence at 5 moves to 7
                // here and to 8 by the loop.
                at += length - 1;
            }
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

} // namespace Project::Scripts
