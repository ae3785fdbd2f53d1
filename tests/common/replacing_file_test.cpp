#include "common/replacing_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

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

// A target that is a symbolic link stays one: the file at the end of its
// chain of links, in another folder, gets the new content, keeps its
// permission bits, and neither folder keeps anything else.  Links are
// written as users make them: absolute, or relative to their own folder.
TEST(ReplacingFile, ALinkStaysAndTheFileItLeadsToIsReplaced) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // name in work, what it holds
    };
    TempDir dir;
    const fs::path shared = dir / "shared" / "table.des";
    const Case cases[] = {
        {"a link", {{"tabwho.des", shared.string()}}},
        {"a relative link", {{"tabwho.des", "../shared/table.des"}}},
        {"a link to a link",
         {{"tabwho.des", "middle"}, {"middle", (dir / "shared" / "to-table").string()}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "work");
        fs::remove_all(dir / "shared");
        fs::create_directories(dir / "work");
        fs::create_directories(dir / "shared");
        WriteFile(shared, kEarlier);
        fs::permissions(shared, static_cast<fs::perms>(0640));
        fs::create_symlink("table.des", dir / "shared" / "to-table");
        for (const auto& [name, leadsTo] : c.links)
            fs::create_symlink(leadsTo, dir / "work" / name);
        std::set<std::string> workNames;
        for (const auto& link : c.links) workNames.insert(link.first);

        EXPECT_TRUE(ReplaceFileContent(dir / "work" / "tabwho.des", "new\r\n"));

        for (const auto& [name, leadsTo] : c.links) {
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "work" / name))) << name;
            EXPECT_EQ(fs::read_symlink(dir / "work" / name), leadsTo) << name;
        }
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "shared" / "to-table")));
        EXPECT_EQ(ReadFile(shared), "new\r\n");
        EXPECT_EQ(PermissionsOf(shared), 0640U);
        EXPECT_EQ(FileNamesIn(dir / "work"), workNames);
        EXPECT_EQ(FileNamesIn(dir / "shared"), (std::set<std::string>{"table.des", "to-table"}));
    }
}

// A link is followed only to a file there is: one that leads nowhere, or
// round in a loop, is refused as before and nothing is made at its end; one
// that leads to a file this user may not write leaves that file as it was.
TEST(ReplacingFile, ALinkToNoFileOrToAFileThatMayNotBeWrittenIsRefused) {
    TempDir dir;
    fs::permissions(dir.Path(), fs::perms::all);
    fs::create_symlink(dir / "absent.des", dir / "dangling");
    fs::create_symlink("loop-b", dir / "loop-a");
    fs::create_symlink("loop-a", dir / "loop-b");
    WriteFile(dir / "read-only", kEarlier);
    fs::permissions(dir / "read-only",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_symlink("read-only", dir / "to-read-only");
    const std::set<std::string> before = FileNamesIn(dir.Path());

    for (const char* name : {"dangling", "loop-a", "to-read-only"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(
            testing::RunUnprivileged([&] { return ReplaceFileContent(dir / name, "new\r\n"); }));
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / name)));
    }
    EXPECT_EQ(ReadFile(dir / "read-only"), kEarlier);
    EXPECT_EQ(FileNamesIn(dir.Path()), before);
}

// A file with a second name is replaced under the name written: the other
// name keeps the earlier content, as after every whole-file replacement.
TEST(ReplacingFile, AFileWithASecondNameIsReplacedUnderTheNameWrittenAlone) {
    TempDir dir;
    WriteFile(dir / "tabsw1.des", kEarlier);
    fs::create_hard_link(dir / "tabsw1.des", dir / "second-name.des");
    EXPECT_TRUE(ReplaceFileContent(dir / "tabsw1.des", "new\r\n"));
    EXPECT_EQ(ReadFile(dir / "tabsw1.des"), "new\r\n");
    EXPECT_EQ(ReadFile(dir / "second-name.des"), kEarlier);
    EXPECT_EQ(fs::hard_link_count(dir / "second-name.des"), 1U);
}

}  // namespace
}  // namespace talmiro
