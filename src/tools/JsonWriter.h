#pragma once
// Writes one compact JSON value, for the lines the tools print. Numbers take the shortest text that
// reads back as the same value; a number that is not finite is written as null. The caller keeps the
// nesting right: a key before every value inside an object, none inside an array.

#include "platform/core/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Project::Scripts {

class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);

    JsonWriter& String(std::string_view value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();
    JsonWriter& Int(int64_t value);
    JsonWriter& Float(float value);
    JsonWriter& Double(double value);
    JsonWriter& Vector(Platform::Vec3 value); // [x, y, z]

    const std::string& Text() const { return _text; }

    static void AppendQuoted(std::string& out, std::string_view value);

private:
    void BeforeValue();

    std::string _text;
    std::vector<bool> _hasItems; // per open object or array
    bool _afterKey = false;
};

} // namespace Project::Scripts
