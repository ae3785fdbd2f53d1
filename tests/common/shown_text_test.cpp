#include "common/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace talmiro {
namespace {

// A quoted line moves no report line, rings nothing and keeps the report's
// UTF-8 whole: each control character (TAB aside) and each byte of no valid
// character is a "?"; the rest stays as written.
TEST(ShownAsWritten, ShowsControlsAndStrayBytesAsQuestionMarks) {
    struct Case {
        std::string line, shown;
    };
    const Case cases[] = {
        {" PM6 CALCULATION RESULTS", " PM6 CALCULATION RESULTS"},
        {"a\tb", "a\tb"},
        {std::string("a\0b", 3), "a?b"},
        {"\x1B[31mred\x07", "?[31mred?"},
        {"cr\rlf\n", "cr?lf?"},
        {"del\x7F", "del?"},
        {"\xC2\x85next line", "?next line"},                       // U+0085, a C1 control
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},  // é and €
        {"cp1251 \xCF\xF0\xE8", "cp1251 ???"},                     // bytes of no valid character
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ShownAsWritten(c.line), c.shown) << c.line;
}

// A long line is cut after the number of characters asked for, never inside
// one, and "..." says it was cut; a line of that length is whole.
TEST(ShownAsWritten, CutsALongLineBetweenCharacters) {
    EXPECT_EQ(ShownAsWritten("abcdef", 6), "abcdef");
    EXPECT_EQ(ShownAsWritten("abcdefg", 6), "abcdef...");
    EXPECT_EQ(ShownAsWritten("ab\xC3\xA9\xC3\xA9\xC3\xA9", 3), "ab\xC3\xA9...");
    EXPECT_EQ(ShownAsWritten(std::string(100, 'x')), std::string(100, 'x'));
    EXPECT_EQ(ShownAsWritten(std::string(101, 'x')), std::string(100, 'x') + "...");
    EXPECT_EQ(ShownAsWritten(std::string(5'000'000, '\x01')), std::string(100, '?') + "...");
}

}  // namespace
}  // namespace talmiro
