#include "disk/appended_file.h"

#include "common/text_files.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace talmiro {
namespace {

// The lines appended as one block, as the shape coordinate file takes them.
bool AppendCrLfLines(const std::filesystem::path& file, const std::vector<std::string>& lines,
                     FileError* error = nullptr) {
    return AppendToFile(file, CrLfText(lines), FileRules{}, error);
}

TEST(AppendedFile, LinesAreAppendedWithCrLf) {
    testing::TempDir dir;
    EXPECT_TRUE(AppendCrLfLines(dir / "x.des", {"newmol"}));
    EXPECT_TRUE(AppendCrLfLines(dir / "x.des", {"1.5\t2\t"}));
    EXPECT_EQ(testing::ReadFile(dir / "x.des"), "newmol\r\n1.5\t2\t\r\n");
    EXPECT_FALSE(AppendCrLfLines(dir / "missing" / "x.des", {"newmol"}));
}

// An append that the disk cannot take whole leaves the file as it was
// before it, so the next append starts on a line of its own; a file the
// append would have made is left empty.
TEST(AppendedFile, AnAppendThatFailsPartWayLeavesNoPartOfItsLines) {
    const std::string before = "newmol\r\n1.5\t2\t\r\n";  // 16 bytes
    const std::string longLine(100, '7');
    for (const bool existing : {true, false}) {
        for (const bool block : {false, true}) {
            SCOPED_TRACE(std::string(existing ? "an existing file" : "no file yet") +
                         (block ? ", a block" : ", a line"));
            testing::TempDir dir;
            const std::filesystem::path file = dir / "x.des";
            if (existing) testing::WriteFile(file, before);
            {
                // Room for 40 more bytes: the lines are cut in the middle.
                testing::FileSizeLimit full(before.size() + 40);
                EXPECT_FALSE(block ? AppendCrLfLines(file, {"finmol", longLine, "newmol"})
                                   : AppendCrLfLines(file, {longLine}));
            }
            EXPECT_EQ(testing::ReadFile(file), existing ? before : "");
            EXPECT_TRUE(AppendCrLfLines(file, {"newmol"}));
            EXPECT_EQ(testing::ReadFile(file), (existing ? before : "") + "newmol\r\n");
        }
    }
}

// A FIFO named like the file (the shape coordinate file, say) is a file
// that cannot be written: the append neither waits for a reader nor writes
// to one that is there, and says why; the FIFO stays.
TEST(AppendedFile, AnAppendToAFifoFailsAtOnceAndWritesNothing) {
    for (const bool reader : {false, true}) {
        for (const bool block : {false, true}) {
            SCOPED_TRACE(std::string(reader ? "a reader" : "no reader") +
                         (block ? ", a block" : ", a line"));
            testing::TempDir dir;
            const std::filesystem::path file = dir / "xSHP.des";
            ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
            std::optional<testing::FifoReader> readEnd;
            if (reader) readEnd.emplace(file);
            FileError error;
            EXPECT_FALSE(block ? AppendCrLfLines(file, {"newmol", "finmol"}, &error)
                               : AppendCrLfLines(file, {"newmol"}, &error));
            EXPECT_TRUE(error.notRegular);
            EXPECT_EQ(error.Reason(), "Not a regular file");
            if (readEnd) {
                EXPECT_TRUE(readEnd->NothingWritten()) << "something was written into the FIFO";
            }
            EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(file)));
        }
    }
}

}  // namespace
}  // namespace talmiro
