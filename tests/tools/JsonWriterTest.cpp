/*
 * Checks the exact text that JsonWriter produces, and for strings also that JsonValue can parse
 * it. The tests start from a fresh writer, make calls on it and compare Text() with a literal.
 * Between them they cover nesting and commas, string escapes, bytes that are not UTF-8, and
 * numbers in float and double width.
 */
#include "tools/JsonWriter.h"

#include "JsonValue.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Project::Scripts;

namespace {

TEST(JsonWriter, NestsObjectsAndArraysWithCommasOnlyBetweenItems) {
    JsonWriter json;
    json.BeginObject();
    json.Key("a").Int(1);
    // The empty object and array sit between other items, so a comma is due after a closing
    // bracket as well as after a plain value.
    json.Key("list")
        .BeginArray()
        .Int(1)
        .BeginObject()
        .EndObject()
        .BeginArray()
        .EndArray()
        .Bool(false)
        .EndArray();
    json.Key("inner").BeginObject().Key("x").Null().Key("y").String("z").EndObject();
    json.EndObject();
    EXPECT_EQ(json.Text(), R"({"a":1,"list":[1,{},[],false],"inner":{"x":null,"y":"z"}})");
}

TEST(JsonWriter, EscapesWhatAStringCannotHoldAndKeepsUtf8) {
    JsonWriter json;
    // The space after \x01 is needed: a hex escape in C++ takes every hex digit that follows, and
    // c, a and f are all hex digits.
    json.String("say \"hi\"\\\n\t\x01 caf\xC3\xA9");
    EXPECT_EQ(json.Text(), "\"say \\\"hi\\\"\\\\\\n\\t\\u0001 caf\xC3\xA9\"");
    auto back = ToolsTest::JsonValue::Parse(json.Text());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text, "say \"hi\"\\\n\t\x01 caf\xC3\xA9");
}

// A damaged store may hold any bytes: the line stays JSON, and what is valid stays as it was.
TEST(JsonWriter, BytesThatAreNotUtf8BecomeTheReplacementCharacter) {
    struct Case {
        std::string in;
        std::string out; // between the quotes
    };
    // Each bad byte gets its own replacement: the overlong slash has two bytes and gives two, the
    // surrogate has three and gives three.
    const Case cases[] = {
        {"LEVE\xff", "LEVE\\ufffd"},
        {"\xc3", "\\ufffd"},                                // cut short
        {"\xc0\xaf", "\\ufffd\\ufffd"},                     // an overlong slash
        {"\xed\xa0\x80", "\\ufffd\\ufffd\\ufffd"},          // a surrogate
        {"\xf0\x9f\x92\xa3 bomb", "\xf0\x9f\x92\xa3 bomb"}, // valid: kept byte for byte
        {"caf\xc3\xa9\x80", "caf\xc3\xa9\\ufffd"},
    };
    for (const Case& c : cases) {
        JsonWriter json;
        json.String(c.in);
        EXPECT_EQ(json.Text(), "\"" + c.out + "\"");
        EXPECT_TRUE(ToolsTest::JsonValue::Parse(json.Text())) << json.Text();
    }
}

struct NumberCase {
    double value;
    bool asFloat;
    const char* written;
};

class JsonWriterNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(JsonWriterNumbers, TakeTheShortestTextThatReadsBack) {
    const NumberCase& c = GetParam();
    JsonWriter json;
    // Width matters: 8.4 as a float is really about 8.3999996, and only a search for the shortest
    // text that reads back as that float gives 8.4.
    if (c.asFloat) {
        json.Float(static_cast<float>(c.value));
    } else {
        json.Double(c.value);
    }
    EXPECT_EQ(json.Text(), c.written);
}

// Negative zero loses its sign and 150.0 its fraction, while infinity and NaN become null because
// JSON has no number for them.
INSTANTIATE_TEST_SUITE_P(Values, JsonWriterNumbers,
                         ::testing::Values(NumberCase{8.4, true, "8.4"}, NumberCase{9.91, true, "9.91"},
                                           NumberCase{0.02, true, "0.02"}, NumberCase{-0.0, true, "0"},
                                           NumberCase{150.0, false, "150"}, NumberCase{0.1, false, "0.1"},
                                           NumberCase{-0.0, false, "0"},
                                           NumberCase{std::numeric_limits<double>::infinity(), false, "null"},
                                           NumberCase{std::numeric_limits<double>::quiet_NaN(), true,
                                                      "null"}));

TEST(JsonWriter, WritesAVectorAsThreeNumbers) {
    JsonWriter json;
    json.Vector({0.0f, 9.91f, -8.95f});
    EXPECT_EQ(json.Text(), "[0,9.91,-8.95]");
}

} // namespace
