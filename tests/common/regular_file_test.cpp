#include "common/regular_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;

// What each access makes of each thing a name can hold: a regular file
// (also through a link) is opened as asked, anything else is refused at
// once (a FIFO without a partner would otherwise hold the opening for
// ever), with the reason.
TEST(RegularFile, OnlyARegularFileIsOpenedAndNoOpeningWaits) {
    struct Expected {
        bool opened;
        int number;  // the error number when refused by the system
    };
    const Expected kOpened{true, 0};
    const Expected kNotRegular{false, 0};
    const Expected kNoSuchFile{false, ENOENT};
    const Expected kTaken{false, EEXIST};
    const Expected kFolder{false, EISDIR};
    struct Case {
        const char* what;
        fs::file_type type;  // of what the name holds before
        bool throughLink;
        // Read, Write, Append, AppendOrCreate, CreateNew
        std::vector<Expected> expected;
    };
    const std::vector<FileAccess> accesses = {FileAccess::Read, FileAccess::Write,
                                              FileAccess::Append, FileAccess::AppendOrCreate,
                                              FileAccess::CreateNew};
    const std::vector<Case> cases = {
        {"a regular file", fs::file_type::regular, false,
         {kOpened, kOpened, kOpened, kOpened, kTaken}},
        {"a link to a regular file", fs::file_type::regular, true,
         {kOpened, kOpened, kOpened, kOpened, kTaken}},
        {"nothing", fs::file_type::not_found, false,
         {kNoSuchFile, kNoSuchFile, kNoSuchFile, kOpened, kOpened}},
        {"a FIFO", fs::file_type::fifo, false,
         {kNotRegular, kNotRegular, kNotRegular, kNotRegular, kTaken}},
        {"a link to a FIFO", fs::file_type::fifo, true,
         {kNotRegular, kNotRegular, kNotRegular, kNotRegular, kTaken}},
        {"a folder", fs::file_type::directory, false,
         {kNotRegular, kFolder, kFolder, kFolder, kTaken}},
    };
    for (const Case& c : cases) {
        for (std::size_t a = 0; a < accesses.size(); ++a) {
            SCOPED_TRACE(std::string(c.what) + ", access " + std::to_string(a));
            testing::TempDir dir;
            const fs::path target = dir / "target";
            if (c.type == fs::file_type::regular) testing::WriteFile(target, "text");
            if (c.type == fs::file_type::fifo) {
                ASSERT_EQ(mkfifo(target.c_str(), 0600), 0);
            }
            if (c.type == fs::file_type::directory) fs::create_directory(target);
            fs::path name = target;
            if (c.throughLink) {
                name = dir / "link";
                fs::create_symlink(target, name);
            }

            RegularFile file(name, accesses[a]);
            const Expected& expected = c.expected[a];
            EXPECT_EQ(file.IsOpen(), expected.opened);
            if (expected.opened) continue;
            EXPECT_EQ(file.Error().notRegular, expected.number == 0);
            EXPECT_EQ(file.Error().number, expected.number);
            if (expected.number == 0) {
                EXPECT_EQ(file.Error().Reason(), "Not a regular file");
            }
            FileError error;
            EXPECT_EQ(OpenRegularFile(name, accesses[a], &error), -1);
            EXPECT_EQ(error.notRegular, expected.number == 0);
            EXPECT_EQ(error.number, expected.number);
        }
    }
}

// Reading gives every byte; a write goes to the end of a file opened for
// appending, and an append that fails leaves no byte of itself.
TEST(RegularFile, ReadsWholeAndAppendsWholeOrNotAtAll) {
    testing::TempDir dir;
    const fs::path path = dir / "f";
    std::string large(200000, 'x');
    large[199999] = 'y';
    testing::WriteFile(path, large);
    {
        RegularFile file(path, FileAccess::Read);
        std::string content;
        ASSERT_TRUE(file.ReadAll(content));
        EXPECT_EQ(content, large);
    }
    {
        RegularFile file(path, FileAccess::Append);
        ASSERT_TRUE(file.AppendWhole("end"));
        {
            testing::FileSizeLimit full(large.size() + 5);
            EXPECT_FALSE(file.AppendWhole("too long for the room left"));
            EXPECT_EQ(file.Error().number, EFBIG);
        }
        EXPECT_TRUE(file.Close());
    }
    EXPECT_EQ(testing::ReadFile(path), large + "end");
}

}  // namespace
}  // namespace talmiro
