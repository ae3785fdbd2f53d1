#include "common/utf8_text.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace talmiro {
namespace {

// A field of a width in characters is filled by the count of the same
// characters that LeadingCharacters takes: a byte that begins no whole
// character is one of its own, also where the text ends inside a character.
TEST(CharacterCount, CountsWhatLeadingCharactersTakes) {
    struct Case {
        const char* text;
        std::size_t count;
    };
    const Case cases[] = {
        {"", 0},
        {"Benzene.out", 11},
        {"\xC3\xA9t\xC3\xA9", 3},              // "été"
        {"a\xE2\x82\xAC\xF0\x9F\x98\x80", 3},  // a, euro, emoji
        {"\xA9\xA9x", 3},                      // stray continuation bytes
        {"abc\xE2\x82", 5},                    // ends inside its last one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharacterCount(c.text), c.count) << c.text;
        EXPECT_EQ(LeadingCharacters(c.text, c.count), c.text) << c.text;
        if (c.count > 0) {
            EXPECT_NE(LeadingCharacters(c.text, c.count - 1), c.text) << c.text;
        }
    }
}

// Where a text splits into characters, in bytes, worked out by hand: a valid
// UTF-8 character is taken whole, and every byte that does not begin one (a
// name typed in another code page, a stray or missing continuation byte, an
// overlong form, a surrogate, a code point above U+10FFFF) is a character of
// one byte.  Every count of leading characters must end at one of these
// places, and the count of all of them is the text's.
TEST(LeadingCharacters, TakesWholeValidCharactersAndEveryOtherByteAlone) {
    struct Case {
        std::string_view text;
        std::vector<std::size_t> characterBytes;
    };
    const std::vector<std::size_t> thirteenSingles(13, 1);
    const Case cases[] = {
        // "Растворимость" and "Раствор" in cp1251: its letters are C0..FF,
        // so no byte continues a character and each stands alone.
        {"\xD0\xE0\xF1\xF2\xE2\xEE\xF0\xE8\xEC\xEE\xF1\xF2\xFC", thirteenSingles},
        {"\xD0\xE0\xF1\xF2\xE2\xEE\xF0", {1, 1, 1, 1, 1, 1, 1}},
        // "Säure" in Latin-1: E4 leads three bytes but "ur" are no
        // continuation bytes.
        {"S\xE4ure", {1, 1, 1, 1, 1}},
        // Valid characters, the smallest and largest of each length among
        // them, stay whole.
        {"a\x7F", {1, 1}},
        {"\xC2\x80\xC3\xA9\xD0\x96\xDF\xBF", {2, 2, 2, 2}},
        {"\xE0\xA0\x80\xE2\x82\xAC\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF", {3, 3, 3, 3, 3}},
        {"\xF0\x90\x80\x80\xF0\x9F\x98\x80\xF3\xBF\xBF\xBF\xF4\x8F\xBF\xBF", {4, 4, 4, 4}},
        // A lead byte cut off by the end of the text.
        {"ab\xC3", {1, 1, 1}},
        {"ab\xE2\x82", {1, 1, 1, 1}},
        {"\xF0\x9F\x98", {1, 1, 1}},
        // A lead byte followed by too few continuation bytes, then a whole
        // character.
        {"\xC3x", {1, 1}},
        {"\xC3\xC3\xA9", {1, 2}},
        {"\xE2\x82x", {1, 1, 1}},
        {"\xF1\x80\x80x", {1, 1, 1, 1}},
        {"\xF0\x9F\x98\xC3\xA9", {1, 1, 1, 2}},
        // Overlong forms: C0 and C1 always, E0 below A0, F0 below 90.
        {"\xC0\xAF", {1, 1}},
        {"\xC1\xBF", {1, 1}},
        {"\xE0\x80\xAF", {1, 1, 1}},
        {"\xE0\x9F\xBF", {1, 1, 1}},
        {"\xF0\x80\x80\xAF", {1, 1, 1, 1}},
        {"\xF0\x8F\xBF\xBF", {1, 1, 1, 1}},
        // Surrogates: ED from A0 on.
        {"\xED\xA0\x80", {1, 1, 1}},
        {"\xED\xBF\xBF", {1, 1, 1}},
        // Above U+10FFFF: F4 from 90 on, and F5..FF lead nothing.
        {"\xF4\x90\x80\x80", {1, 1, 1, 1}},
        {"\xF5\x80\x80\x80", {1, 1, 1, 1}},
        {"\xF7\xBF\xBF\xBF", {1, 1, 1, 1}},
        {"\xF8\x88\x80\x80\x80", {1, 1, 1, 1, 1}},
        {"\xFE\xFF", {1, 1}},
        // Lone continuation bytes.
        {"\x80", {1}},
        {"a\xBF\xBFz", {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        std::size_t total = 0;
        for (std::size_t bytes : c.characterBytes) total += bytes;
        ASSERT_EQ(total, c.text.size()) << c.text;

        EXPECT_EQ(CharacterCount(c.text), c.characterBytes.size()) << c.text;
        std::size_t end = 0;
        for (std::size_t count = 0; count <= c.characterBytes.size(); ++count) {
            EXPECT_EQ(LeadingCharacters(c.text, count), c.text.substr(0, end))
                << c.text << " first " << count;
            if (count < c.characterBytes.size()) end += c.characterBytes[count];
        }
        EXPECT_EQ(LeadingCharacters(c.text, c.characterBytes.size() + 1), c.text) << c.text;
    }
}

}  // namespace
}  // namespace talmiro
