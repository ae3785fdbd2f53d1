#include "common/input_items.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/item_rule.h"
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
            EXPECT_EQ(ItemsOf(content), testing::ItemsByTheRule(content)) << length << " " << round;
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

// A FIFO may take a file's name at any moment, also between a look at the
// name and its opening.  A swapper gives the name to a FIFO and back to a
// file of known text, again and again, while the file is read many times;
// each time the FIFO holds the name, a writer comes and goes on it, which
// lets go a reader that its opening holds (with nothing read), so the swap
// cannot hold this test for ever.  Every read that succeeds gives exactly
// the file's text: nothing but the regular file is ever read.
TEST(ReadRegularFile, AFifoSwappedInForTheFileIsNeverReadAsIt) {
    namespace fs = std::filesystem;
    TempDir dir;
    const fs::path name = dir / "B.out";
    const fs::path fileName = dir / "B.file";  // the file's name while the FIFO holds B.out
    const fs::path fifoName = dir / "B.fifo";  // the FIFO's name while the file holds B.out
    const fs::path spare = dir / "B.spare";
    const std::string text = " B molecule\r\n == MOPAC DONE ==\r\n";
    WriteFile(fileName, text);
    ASSERT_EQ(link(fileName.c_str(), name.c_str()), 0);
    ASSERT_EQ(mkfifo(fifoName.c_str(), 0600), 0);

    std::atomic<bool> readerDone{false};
    std::thread swapper([&] {
        while (!readerDone) {
            if (rename(fifoName.c_str(), name.c_str()) != 0) continue;
            const int writer = open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) close(writer);
            static_cast<void>(link(name.c_str(), fifoName.c_str()));
            static_cast<void>(link(fileName.c_str(), spare.c_str()));
            static_cast<void>(rename(spare.c_str(), name.c_str()));
        }
    });
    // Enough reads to meet the swap in every state, and both outcomes seen;
    // a swap that never shows one of them fails the test after a minute
    // (the reads take a fraction of a second) rather than holding it.
    long reads = 0;
    long readWhole = 0;
    long refused = 0;
    long wrong = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes{1};
    while ((reads < 100000 || readWhole == 0 || refused == 0) &&
           std::chrono::steady_clock::now() < giveUp) {
        std::string content;
        ++reads;
        if (!ReadRegularFile(name, content))
            ++refused;
        else if (content == text)
            ++readWhole;
        else
            ++wrong;
    }
    readerDone = true;
    swapper.join();
    EXPECT_GT(readWhole, 0);
    EXPECT_GT(refused, 0);
    EXPECT_EQ(wrong, 0) << "of " << reads << " reads";
}

}  // namespace
}  // namespace talmiro
