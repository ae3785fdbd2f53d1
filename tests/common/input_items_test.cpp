#include "common/input_items.h"

#include <gtest/gtest.h>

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
