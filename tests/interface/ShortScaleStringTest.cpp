/*
 * Checks how numbers are written out: grouped digits below a starting value, and a scaled number
 * with a short-scale name or symbol from there on. The same rules are run through the double,
 * integer and float entry points, whose rounding differs. The separators are static state shared
 * by every call, so the fixture sets known ones before a test and puts the earlier ones back after
 * it. The table test reads only fixed entries and needs no fixture.
 */
#include "interface/ShortScaleString.h"

#include <gtest/gtest.h>

using Project::Scripts::ShortScaleString;

namespace {

// Comma groups and a decimal point, whatever the machine's locale.
class ShortScaleStringTest : public ::testing::Test {
protected:
    void SetUp() override {
        _saved = ShortScaleString::CurrentFormat();
        ShortScaleString::SetFormat({",", "."});
    }
    void TearDown() override { ShortScaleString::SetFormat(_saved); }

private:
    ShortScaleString::NumberFormat _saved;
};

TEST_F(ShortScaleStringTest, Doubles) {
    struct Case {
        double value;
        int precision;
        double start;
        bool symbol;
        const char* expected;
    };
    // Scaled values are cut, not rounded: 1999999.9 / 1e6 gives 1.999 and not 2. Unscaled ones are
    // rounded, so -1234.5678 becomes -1,234.57. Past the last symbol used the number itself grows:
    // 1e40 / 1e33 is 10,000,000 with D.
    const Case cases[] = {
        {0, 3, 1000000, true, "0"},
        {999999, 3, 1000000, true, "999,999"},
        {1000000, 3, 1000000, true, "1 M"},
        {1234567, 3, 1000000, true, "1.234 M"},
        {1999999.9, 3, 1000000, true, "1.999 M"},
        {1500, 2, 0, false, "1.5 thousand"},
        {999, 2, 0, false, "999"},
        {0.5, 3, 1000000, true, ".5"},
        {1e40, 3, 1000000, true, "10,000,000 D"},
        {-1234.5678, 2, 1000000, true, "-1,234.57"},
        {150, 3, 1000000, true, "150"},
        {2.5e9, 3, 0, false, "2.5 billion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(ShortScaleString::ParseDouble(c.value, c.precision, c.start, c.symbol), c.expected);
    }
}

TEST_F(ShortScaleStringTest, IntegersAndFloats) {
    struct Case {
        int value;
        int precision;
        int start;
        bool symbol;
        const char* expected;
    };
    // Integers lose their fraction whatever the precision, towards zero: 1999 gives 1 K and
    // -1234567 gives -1 M. The smallest int is included because its magnitude does not fit an int;
    // it is spelled as a subtraction because 2147483648 is no int literal.
    const Case cases[] = {
        {0, 3, 0, true, "0"},
        {1999, 2, 0, true, "1 K"},
        {2147483647, 3, 0, false, "2 billion"},
        {999999, 3, 1000000, true, "999,999"},
        {-1234567, 3, 0, true, "-1 M"},
        {-2147483647 - 1, 3, 0, true, "-2 B"},
        {12345, 3, 100000, true, "12,345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(ShortScaleString::ParseInt(c.value, c.precision, c.start, c.symbol), c.expected);
    }
    // 1234567 is below 2^24, so a float holds it exactly and the digits match the double case.
    EXPECT_EQ(ShortScaleString::ParseFloat(1234567.0f, 3, 1000000.0f, true), "1.234 M");
    EXPECT_EQ(ShortScaleString::ParseFloat(0.0f, 3, 0.0f, true), "0");
    EXPECT_EQ(ShortScaleString::ParseFloat(1500.0f, 2, 0.0f, false), "1.5 thousand");
}

TEST_F(ShortScaleStringTest, SeparatorsFollowTheFormat) {
    // The group separator comes first, the decimal one second. Swapping them shows that neither is
    // hard-wired in the plain or the scaled form.
    ShortScaleString::SetFormat({".", ","});
    EXPECT_EQ(ShortScaleString::ParseDouble(1234.5, 2, 1000000, true), "1.234,5");
    EXPECT_EQ(ShortScaleString::ParseDouble(1234567, 3, 1000000, true), "1,234 M");
}

TEST(ShortScaleTables, HaveTheirEntriesAndSpellings) {
    EXPECT_EQ(ShortScaleString::ShortScaleReference.front(), "thousand");
    EXPECT_EQ(ShortScaleString::ShortScaleReference.back(), "centillion");
    EXPECT_EQ(ShortScaleString::ShortScaleReference[25], "quinvigitillion");
    EXPECT_EQ(ShortScaleString::ShortScaleReference[27], "septenvigitillion");
    EXPECT_EQ(ShortScaleString::ShortScaleReference[29], "novemvigitillion");
    // Entry i stands for 10^(3(i + 1)): index 4 is 10^15 and index 10 is 10^33, the divisor behind
    // the 1e40 case above.
    EXPECT_EQ(ShortScaleString::ShortScaleSymbolReference[4], "q");
    EXPECT_EQ(ShortScaleString::ShortScaleSymbolReference[10], "D");
}

} // namespace
