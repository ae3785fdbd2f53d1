#include "common/input_items.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace talmiro {
namespace {

using testing::TempDir;
using testing::WriteFile;

std::vector<std::string> ItemsOf(const std::string& content) {
    TempDir dir;
    WriteFile(dir / "f", content);
    std::vector<std::string> items;
    EXPECT_TRUE(ReadAllItems(dir / "f", items));
    return items;
}

TEST(InputItem, SplitsAtCommasAndLineEnds) {
    using Items = std::vector<std::string>;
    struct Case {
        const char* content;
        Items items;
    };
    const Case cases[] = {
        {"a,b\nc\n\nd\n", {"a", "b", "c", "", "d"}},
        {"a,b\r\nc\r\n\r\nd\r\n", {"a", "b", "c", "", "d"}},  // CR LF reads like LF
        {"a,b\nc\n\nd", {"a", "b", "c", "", "d"}},            // no line end after the last line
        {"a,\n", {"a", ""}},                                  // k commas give k + 1 items
        {"x,,y\n", {"x", "", "y"}},
        {"  \t lead\tand trail \t\r\n", {"lead\tand trail"}},
        {"\"quoted, text\"\n", {"\"quoted", "text\""}},  // a quote is an ordinary character
        {"\n", {""}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ItemsOf(c.content), c.items) << c.content;
}

// The items of any text by the rule itself, one character at a time: split
// at every comma and LF; leading blanks and TABs skipped, trailing blanks,
// TABs and CRs stripped; the text after the last comma or LF is an item
// only when it holds a character.
std::vector<std::string> ItemsByTheRule(const std::string& content) {
    std::vector<std::string> items;
    std::string item;
    const auto close = [&] {
        const std::size_t first = item.find_first_not_of(" \t");
        item = first == std::string::npos ? "" : item.substr(first);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t' || item.back() == '\r'))
            item.pop_back();
        items.push_back(item);
        item.clear();
    };
    for (std::size_t k = 0; k < content.size(); ++k) {
        if (content[k] == ',' || content[k] == '\n')
            close();
        else
            item += content[k];
    }
    if (!item.empty()) close();
    return items;
}

// Long texts of lines with and without commas, large files read in blocks
// included: the reader gives the items of the rule.
TEST(InputItem, AnyTextGivesTheItemsOfTheRule) {
    std::mt19937 random(7);
    const std::string alphabet = "ab ,\t\r\n,x";
    for (const std::size_t length : {1UL, 10UL, 1000UL, 200000UL}) {
        for (int round = 0; round < 5; ++round) {
            std::string content;
            for (std::size_t k = 0; k < length; ++k)
                content += alphabet[random() % alphabet.size()];
            // Long lines without a comma, as most output lines are.
            if (round % 2 == 1)
                for (char& c : content)
                    if (c == ',') c = 'y';
            EXPECT_EQ(ItemsOf(content), ItemsByTheRule(content)) << length << " " << round;
        }
    }
}

TEST(InputItem, EndOfFileComesAfterTheLastItem) {
    TempDir dir;
    WriteFile(dir / "f", "one\r\ntwo\r\n");
    ItemReader reader(dir / "f");
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_EQ(reader.Next(), "one");
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_EQ(reader.Next(), "two");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.Next(), "");  // reading past the end is harmless
}

TEST(InputItem, AMissingFileOrADirectoryCannotBeOpened) {
    TempDir dir;
    ItemReader reader;
    EXPECT_FALSE(reader.Open(dir / "absent"));
    EXPECT_FALSE(reader.Open(dir.Path()));
    std::vector<std::string> items;
    EXPECT_FALSE(ReadAllItems(dir / "absent", items));
}

}  // namespace
}  // namespace talmiro
