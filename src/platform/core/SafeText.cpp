/*
 * Turns a text into one that can be echoed, walking it one UTF-8 sequence at a time. Utf8Length
 * judges the sequence at the front, Decode gives its code point, Shown decides whether that may
 * appear, and AppendEscaped writes the bytes that may not. Decode checks nothing itself, so it
 * must only see sequences that have passed the checks on lead and continuation bytes.
 */
#include "platform/core/SafeText.h"

#include <algorithm>
#include <cstdint>

namespace Platform {

namespace {

constexpr std::string_view Ellipsis = "\xE2\x80\xA6";

// Joins the payload bits of 2 to 4 bytes: E2 80 A6 gives 0x2000 | 0 | 0x26 = 0x2026. The default
// case reads four bytes, so a one-byte sequence must not come here.
uint32_t Decode(std::string_view sequence) {
    auto byte = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(sequence[at]));
    };
    switch (sequence.size()) {
    case 2:
        return (byte(0) & 0x1Fu) << 6 | (byte(1) & 0x3Fu);
    case 3:
        return (byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
    default:
        return (byte(0) & 0x07u) << 18 | (byte(1) & 0x3Fu) << 12 | (byte(2) & 0x3Fu) << 6 | (byte(3) & 0x3Fu);
    }
}

// C1 controls (terminals read U+009B as CSI), and the marks that reverse or isolate the text around
// them, so that a message reads as its bytes do.
bool Shown(uint32_t codePoint) {
    if (codePoint >= 0x80 && codePoint <= 0x9F) {
        return false;
    }
    if ((codePoint >= 0x202A && codePoint <= 0x202E) || (codePoint >= 0x2066 && codePoint <= 0x2069) ||
        codePoint == 0x200E || codePoint == 0x200F || codePoint == 0x061C) {
        return false;
    }
    return true;
}

void AppendEscaped(std::string& out, unsigned char byte) {
    constexpr char Hex[] = "0123456789abcdef";
    out += "\\x";
    out += Hex[byte >> 4];
    out += Hex[byte & 0x0F];
}

} // namespace

size_t SafeText::Utf8Length(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    size_t length = 0;
    uint32_t lowest = 0;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // C0 and C1 are left out because they could only spell code points below 0x80.
        length = 2;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    const uint32_t codePoint = Decode(text.substr(0, length));
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // Refuses overlong forms, surrogates and values past Unicode's end: E0 80 80 decodes to 0,
    // below 0x800, and F4 90 80 80 to 0x110000.
    if (codePoint < lowest || codePoint > 0x10FFFF || surrogate) {
        return 0;
    }
    return length;
}

std::string SafeText::Of(std::string_view text, size_t limit) {
    std::string out;
    out.reserve(std::min(text.size(), limit * 4) + Ellipsis.size());
    size_t kept = 0;
    size_t at = 0;
    while (at < text.size()) {
        // Tested before the next character is read, so a text of exactly `limit` characters gets
        // no ellipsis.
        if (kept == limit) {
            out += Ellipsis;
            return out;
        }
        const auto byte = static_cast<unsigned char>(text[at]);
        const size_t length = Utf8Length(text.substr(at));
        if (length == 1 && byte >= 0x20 && byte != 0x7F) {
            out += text[at];
        } else if (length > 1 && Shown(Decode(text.substr(at, length)))) {
            out.append(text.substr(at, length));
        } else if (length > 1) {
            // The whole sequence counts as one kept character, though U+202E writes twelve:
            // \xe2\x80\xae.
            for (size_t i = 0; i < length; ++i) {
                AppendEscaped(out, static_cast<unsigned char>(text[at + i]));
            }
        } else {
            // Steps over one byte only, so a valid sequence right after a broken one is still
            // recognised.
            AppendEscaped(out, byte);
            at += 1;
            ++kept;
            continue;
        }
        at += length;
        ++kept;
    }
    return out;
}

} // namespace Platform
