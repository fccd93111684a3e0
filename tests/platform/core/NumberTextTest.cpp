// The browser build's libc++ has no floating-point to_chars/from_chars, so there NumberText's
// portable forms do the work. Here, beside libstdc++'s real ones, they must give the same answers.
#include "platform/core/NumberText.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using Platform::NumberText;

namespace {

// The explicit type argument at the calls, as in Text<double>, chooses which overload of a
// portable function the pointer refers to.
template <class T>
std::string Text(std::to_chars_result (*write)(char*, char*, T), T value) {
    char buffer[512];
    auto [end, error] = write(buffer, buffer + sizeof buffer, value);
    // Cannot be an ASSERT, because those return without a value and this function has to give back
    // a string.
    EXPECT_EQ(error, std::errc());
    return std::string(buffer, end);
}

// Covers the spots where formatting tends to go wrong: the sign of -0.0, the smallest subnormal,
// the largest finite value, and sizes where the notation switches. Plain to_chars takes the
// shorter notation, so 100 stays "100" while 0.0001 becomes "1e-04".
const double Doubles[] = {0.0,       -0.0,     1.0,
                          -1.0,      0.1,      0.5,
                          100.0,     1234.5,   1e20,
                          1e21,      1e22,     1.5e-7,
                          1e-5,      0.0001,   123456789012345.0,
                          3.14159,   2.0 / 3,  1e300,
                          -2.5e-300, 4.9e-324, std::numeric_limits<double>::max(),
                          36.3,      209.3,    8.283333765342832,
                          1e15,      1e16,     12345678.9};
// Floats need their own run, because the shortest text depends on the type: 0.1f is "0.1" as a
// float, but widened to double it would need 0.10000000149011612. From 16777216, which is 2^24,
// neighbouring floats are 2 apart.
const float Floats[] = {0.0f,        1.0f,  0.1f,    0.4f,        0.008f, 1.1085333f,
                        -2.3252573f, 1e-7f, 3.4e38f, 16777216.0f, 2.5e10f};

TEST(NumberText, PortableShortestMatchesTheStandardLibrary) {
    for (double value : Doubles) {
        SCOPED_TRACE(value);
        char buffer[512];
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
        ASSERT_EQ(error, std::errc());
        EXPECT_EQ(Text<double>(&NumberText::PortableShortest, value), std::string(buffer, end));
    }
    // The general form follows other rules for the notation than the plain one, so it has its own
    // portable function: here 0.0001 stays "0.0001".
    for (double value : Doubles) {
        SCOPED_TRACE(value);
        char buffer[512];
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
        ASSERT_EQ(error, std::errc());
        EXPECT_EQ(Text<double>(&NumberText::PortableShortestGeneral, value), std::string(buffer, end));
    }
    for (float value : Floats) {
        SCOPED_TRACE(value);
        char buffer[512];
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
        ASSERT_EQ(error, std::errc());
        EXPECT_EQ(Text<float>(&NumberText::PortableShortest, value), std::string(buffer, end));
    }
}

TEST(NumberText, PortableFixedAndGeneralMatchTheStandardLibrary) {
    for (double value : Doubles) {
        // Precision 0 brings out ties, such as 1234.5, which goes to the even "1234". Precision 40
        // goes far beyond the 17 digits that identify a double, so the exact binary value has to
        // be written out: 0.1 continues as 0.10000000000000000555.
        for (int precision : {0, 1, 2, 15, 40}) {
            SCOPED_TRACE(std::to_string(value) + " at " + std::to_string(precision));
            // The longest text here is the largest double in fixed form: 309 digits, a point and
            // 40 decimals, 350 characters in all.
            char expected[512];
            char got[512];
            auto want = std::to_chars(expected, expected + sizeof expected, value, std::chars_format::fixed,
                                      precision);
            auto have = NumberText::PortableFixed(got, got + sizeof got, value, precision);
            ASSERT_EQ(want.ec, std::errc());
            ASSERT_EQ(have.ec, std::errc());
            // Neither function writes a terminating zero, so the strings are cut at the returned
            // pointers.
            EXPECT_EQ(std::string(got, have.ptr), std::string(expected, want.ptr));
            want = std::to_chars(expected, expected + sizeof expected, value, std::chars_format::general,
                                 precision);
            have = NumberText::PortableGeneral(got, got + sizeof got, value, precision);
            EXPECT_EQ(std::string(got, have.ptr), std::string(expected, want.ptr));
        }
    }
}

TEST(NumberText, AFullBufferIsRefusedNotOverrun) {
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // The limit is one short of the array, which makes the last character a guard. The text
    // "1234.5" needs six characters and only three are offered.
    auto result = NumberText::PortableShortest(buffer, buffer + 3, 1234.5);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(buffer[3], 'x');
}

TEST(NumberText, PortableParseReadsAsFromCharsDoes) {
    struct Case {
        const char* text;
        std::errc error;
        size_t used; // characters read
        double value;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"0", std::errc(), 1, 0.0},
        {"1.5", std::errc(), 3, 1.5},
        {"-2.25e3", std::errc(), 7, -2250.0},
        {".5", std::errc(), 2, 0.5},
        {"5.", std::errc(), 2, 5.0},
        {"1e", std::errc(), 1, 1.0}, // an exponent without digits is not read
        {"1e+", std::errc(), 1, 1.0},
        {"12abc", std::errc(), 2, 12.0}, // stops at the first character that is not the number's
        {"0x10", std::errc(), 1, 0.0},   // no hexadecimal
        {"inf", std::errc(), 3, inf},
        {"-Infinity", std::errc(), 9, -inf},
        {"+1", std::errc::invalid_argument, 0, 0.0}, // no plus sign
        {" 1", std::errc::invalid_argument, 0, 0.0}, // no leading blank
        {"", std::errc::invalid_argument, 0, 0.0},
        {"-", std::errc::invalid_argument, 0, 0.0},
        {".", std::errc::invalid_argument, 0, 0.0},
        {"1e999", std::errc::result_out_of_range, 5, 0.0},
    };
    // Each text is checked two ways: against the table and against the library's own from_chars,
    // so a wrong entry in the table shows up too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        const char* last = text.data() + text.size();
        // A value no case expects, so it can be told whether a failed parse wrote to its output.
        double expected = -7.0;
        auto want = std::from_chars(text.data(), last, expected, std::chars_format::general);
        double value = -7.0;
        auto have = NumberText::PortableParse(text.data(), last, value);
        EXPECT_EQ(have.ec, c.error);
        EXPECT_EQ(have.ec, want.ec);
        // The read position is compared even when the number is out of range: "1e999" is taken in
        // full, all five characters, although no value is stored.
        if (c.error != std::errc::invalid_argument) {
            EXPECT_EQ(static_cast<size_t>(have.ptr - text.data()), c.used);
            EXPECT_EQ(have.ptr, want.ptr);
        }
        if (c.error == std::errc()) {
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(value, expected);
        } else {
            EXPECT_EQ(value, -7.0); // left as it was
        }
    }
    float single = 0.0f;
    // The float overload has to give the very float that the compiler makes of the same digits, so
    // the comparison is exact.
    std::string text = "1.1085333";
    EXPECT_EQ(NumberText::PortableParse(text.data(), text.data() + text.size(), single).ec, std::errc());
    EXPECT_EQ(single, 1.1085333f);
}

} // namespace
