/*
 * Parse turns one text into a tree of JsonValue nodes, and tests walk that tree with Has, the
 * index operator and Contains. The private readers share the text and one position, "at", which
 * each moves past what it accepted; a false return from any of them travels up through the
 * recursive Read and makes Parse answer nothing. Read picks the reader from the first character
 * that is not blank. Parse alone checks that nothing is left behind the value.
 */
#pragma once
// Reads the JSON lines the tools print, so tests check values instead of text fragments. Small and
// strict: a line that is not exactly one JSON value reads as nothing.

#include <charconv>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ToolsTest {

// One node of the tree. It owns its children by value, so a reference taken from a node lives only
// as long as that node's tree.
struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };

    // Tells which field below carries the value; the others keep their defaults. A JSON null
    // leaves all of them untouched.
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;

    // Tells a member that is present but null from a missing one, which the index operator cannot
    // do.
    bool Has(const std::string& key) const { return kind == Kind::Object && members.count(key) != 0; }
    // The member, or a null value when there is none.
    const JsonValue& operator[](const std::string& key) const {
        // Static, so the returned reference stays valid, and chained lookups through a missing
        // member end in null again instead of failing.
        static const JsonValue none;
        auto found = members.find(key);
        return found == members.end() ? none : found->second;
    }
    // Looks at direct string items only. On anything but an array the list is empty, so the answer
    // is false.
    bool Contains(std::string_view string) const {
        for (const JsonValue& item : items) {
            if (item.kind == Kind::String && item.text == string) {
                return true;
            }
        }
        return false;
    }

    static std::optional<JsonValue> Parse(std::string_view text) {
        size_t at = 0;
        JsonValue value;
        if (!Read(text, at, value)) {
            return std::nullopt;
        }
        SkipBlanks(text, at);
        // For {"a":1} x the object ends at 7, the blank moves "at" to 8, and 8 is not the size 9,
        // so the whole text is refused.
        return at == text.size() ? std::optional<JsonValue>(std::move(value)) : std::nullopt;
    }

private:
    static void SkipBlanks(std::string_view text, size_t& at) {
        while (at < text.size() &&
               (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) {
            ++at;
        }
    }
    // On a mismatch "at" stays put, so the caller can try the next word at the same place.
    static bool Literal(std::string_view text, size_t& at, std::string_view word) {
        if (text.substr(at, word.size()) != word) {
            return false;
        }
        at += word.size();
        return true;
    }
    // Appends to "out", so callers pass an empty string. On success "at" stands behind the closing
    // quote.
    static bool ReadString(std::string_view text, size_t& at, std::string& out) {
        if (at >= text.size() || text[at] != '"') {
            return false;
        }
        ++at;
        while (at < text.size() && text[at] != '"') {
            char c = text[at++];
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at >= text.size()) {
                return false;
            }
            char escaped = text[at++];
            switch (escaped) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'u': {
                unsigned code = 0;
                if (at + 4 > text.size() ||
                    std::from_chars(text.data() + at, text.data() + at + 4, code, 16).ec != std::errc()) {
                    return false;
                }
                out += static_cast<char>(code); // the tools escape control characters only
                at += 4;
                break;
            }
            default:
                out += escaped;
            }
        }
        // The loop also ends when the text runs out, which means the closing quote never came.
        if (at >= text.size()) {
            return false;
        }
        ++at;
        return true;
    }
    // Expects a freshly made value, because fields are filled in and never reset. After a failure
    // the value may be half filled, and Parse drops it.
    static bool Read(std::string_view text, size_t& at, JsonValue& value) {
        SkipBlanks(text, at);
        if (at >= text.size()) {
            return false;
        }
        char c = text[at];
        if (c == '{') {
            value.kind = Kind::Object;
            ++at;
            SkipBlanks(text, at);
            if (at < text.size() && text[at] == '}') {
                ++at;
                return true;
            }
            // A comma leads back to reading a key, so {"a":1,} fails at the brace, where a quote
            // is required.
            while (true) {
                SkipBlanks(text, at);
                std::string key;
                if (!ReadString(text, at, key)) {
                    return false;
                }
                SkipBlanks(text, at);
                if (at >= text.size() || text[at++] != ':') {
                    return false;
                }
                JsonValue member;
                if (!Read(text, at, member)) {
                    return false;
                }
                // A repeated key overwrites the earlier member, so the last one wins.
                value.members[key] = std::move(member);
                SkipBlanks(text, at);
                if (at < text.size() && text[at] == ',') {
                    ++at;
                    continue;
                }
                return at < text.size() && text[at++] == '}';
            }
        }
        if (c == '[') {
            value.kind = Kind::Array;
            ++at;
            SkipBlanks(text, at);
            if (at < text.size() && text[at] == ']') {
                ++at;
                return true;
            }
            // After a comma another item must follow: in [1,] the bracket reaches the number
            // reader, which refuses it.
            while (true) {
                JsonValue item;
                if (!Read(text, at, item)) {
                    return false;
                }
                value.items.push_back(std::move(item));
                SkipBlanks(text, at);
                if (at < text.size() && text[at] == ',') {
                    ++at;
                    continue;
                }
                return at < text.size() && text[at++] == ']';
            }
        }
        if (c == '"') {
            value.kind = Kind::String;
            return ReadString(text, at, value.text);
        }
        if (Literal(text, at, "true") || Literal(text, at, "false")) {
            value.kind = Kind::Bool;
            // Literal has already moved "at" behind the word, so this looks back at its last two
            // letters: "ue" is true, "se" is false.
            value.boolean = text[at - 1] == 'e' && text[at - 2] == 'u';
            return true;
        }
        if (Literal(text, at, "null")) {
            return true;
        }
        value.kind = Kind::Number;
        // Ignores the locale and reports where the number stopped. A character that starts no
        // value also ends up here and fails, as does a number out of double's range.
        auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value.number);
        if (error != std::errc()) {
            return false;
        }
        at = static_cast<size_t>(end - text.data());
        return true;
    }
};

} // namespace ToolsTest
