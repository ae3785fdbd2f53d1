#include "common/utf8_text.h"

#include <gtest/gtest.h>

namespace talmiro {
namespace {

// A field of a width in characters is filled by the count of the same
// characters that LeadingCharacters takes: a byte that leads nothing is one
// of its own, and a text that ends inside a character ends with it.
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
        {"abc\xE2\x82", 4},                    // ends inside its last one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharacterCount(c.text), c.count) << c.text;
        EXPECT_EQ(LeadingCharacters(c.text, c.count), c.text) << c.text;
        if (c.count > 0) {
            EXPECT_NE(LeadingCharacters(c.text, c.count - 1), c.text) << c.text;
        }
    }
}

}  // namespace
}  // namespace talmiro
