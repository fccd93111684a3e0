// Outside text made fit for a message: printable text and valid UTF-8 kept, the rest escaped, long
// text cut.

#include "platform/core/SafeText.h"

#include <gtest/gtest.h>
#include <string>

using Platform::SafeText;

namespace {

TEST(SafeText, KeepsPrintableTextAndEscapesTheRest) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"SetLevel", "SetLevel"},
        {"my save.db", "my save.db"},
        {"caf\xc3\xa9 \xf0\x9f\x92\xa3", "caf\xc3\xa9 \xf0\x9f\x92\xa3"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"tab\there\n", "tab\\x09here\\x0a"},
        {"\x7f", "\\x7f"},
        {"\xff\xfe", "\\xff\\xfe"},
        {"\xc3", "\\xc3"},                   // a sequence cut short
        {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"}, // overlong
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"}, // a surrogate
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J"}, // C1 CSI
        {"abc\xe2\x80\xae"
         "cba",
         "abc\\xe2\\x80\\xaecba"}, // right-to-left override
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SafeText::Of(c.in), c.out);
    }
}

TEST(SafeText, CutsLongTextWithAnEllipsis) {
    const std::string ellipsis = "\xe2\x80\xa6";
    EXPECT_EQ(SafeText::Of(std::string(64, 'a')), std::string(64, 'a'));
    EXPECT_EQ(SafeText::Of(std::string(65, 'a')), std::string(64, 'a') + ellipsis);
    EXPECT_EQ(SafeText::Of(std::string(10 * 1024 * 1024, 'w')), std::string(64, 'w') + ellipsis);
    // An escaped byte counts as one character; a cut never splits a sequence.
    EXPECT_EQ(SafeText::Of(std::string(10, '\x01'), 3), "\\x01\\x01\\x01" + ellipsis);
    EXPECT_EQ(SafeText::Of("\xc3\xa9\xc3\xa9\xc3\xa9", 2), "\xc3\xa9\xc3\xa9" + ellipsis);
    EXPECT_EQ(SafeText::Of(std::string(1000, 'p'), SafeText::PathLimit), std::string(1000, 'p'));
}

} // namespace
