#include "common/replacing_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/test_files.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;
using testing::FileNamesIn;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// The permission bits, as chmod shows them.
unsigned PermissionsOf(const fs::path& file) {
    return static_cast<unsigned>(fs::status(file).permissions() & fs::perms::all);
}

const std::string kEarlier = "precious earlier table\r\nOLD-CONTENT\r\n";

// A disk that fills while the new file is written leaves the earlier file
// whole and no fresh file behind, whether the text fails at once or at the
// flush of its last part.
TEST(ReplacingFile, AFullDiskKeepsTheEarlierFileWholeAndLeavesNothingElse) {
    for (const std::size_t length : {100UL, 100000UL}) {
        SCOPED_TRACE(length);
        TempDir dir;
        WriteFile(dir / "table", kEarlier);
        {
            testing::FileSizeLimit full(60);
            EXPECT_FALSE(ReplaceFileContent(dir / "table", std::string(length, 'x')));
        }
        EXPECT_EQ(ReadFile(dir / "table"), kEarlier);
        EXPECT_EQ(FileNamesIn(dir.Path()), std::set<std::string>{"table"});
    }
}

// A replaced file keeps the permission bits its owner gave it; a new one
// has those every new file gets.
TEST(ReplacingFile, AReplacedFileKeepsItsPermissionBits) {
    for (const unsigned mode : {0600U, 0640U, 0777U}) {
        SCOPED_TRACE(mode);
        TempDir dir;
        WriteFile(dir / "table", kEarlier);
        fs::permissions(dir / "table", static_cast<fs::perms>(mode));
        EXPECT_TRUE(ReplaceFileContent(dir / "table", "new\r\n"));
        EXPECT_EQ(ReadFile(dir / "table"), "new\r\n");
        EXPECT_EQ(PermissionsOf(dir / "table"), mode);
    }
    TempDir dir;
    WriteFile(dir / "plain", "");
    EXPECT_TRUE(ReplaceFileContent(dir / "new", "new\r\n"));
    EXPECT_EQ(PermissionsOf(dir / "new"), PermissionsOf(dir / "plain"));
}

// A rename asks only the folder; the target is replaced only when its owner
// lets this user write it, and never when it is no regular file.
TEST(ReplacingFile, ATargetThatMayNotBeWrittenIsLeftAsItIs) {
    TempDir dir;
    fs::permissions(dir.Path(), fs::perms::all);  // anyone may make files here
    WriteFile(dir / "read-only", kEarlier);
    fs::permissions(dir / "read-only",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directory(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0666), 0);
    fs::create_symlink(dir / "no-such-folder" / "file", dir / "link");
    const std::set<std::string> before = FileNamesIn(dir.Path());

    for (const char* name : {"read-only", "folder", "fifo", "link"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(
            testing::RunUnprivileged([&] { return ReplaceFileContent(dir / name, "new\r\n"); }));
    }
    EXPECT_EQ(ReadFile(dir / "read-only"), kEarlier);
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(dir / "folder")));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "fifo")));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "link")));
    EXPECT_EQ(FileNamesIn(dir.Path()), before);

    // The same user may make a new file there: the refusals above are the
    // targets' own.
    EXPECT_TRUE(testing::RunUnprivileged([&] { return ReplaceFileContent(dir / "new", "n"); }));
    EXPECT_EQ(ReadFile(dir / "new"), "n");
}

}  // namespace
}  // namespace talmiro
