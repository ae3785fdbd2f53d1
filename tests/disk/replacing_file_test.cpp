#include "disk/replacing_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "disk/file_saver.h"
#include "disk/run_inputs.h"
#include "support/saving.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;
using testing::FileNamesIn;
using testing::ReadFile;
using testing::SaveFileContent;
using testing::SaveNow;
using testing::TempDir;
using testing::WithoutNoReplaceOrLinks;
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
            EXPECT_FALSE(SaveFileContent(dir / "table", std::string(length, 'x')));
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
        EXPECT_TRUE(SaveFileContent(dir / "table", "new\r\n"));
        EXPECT_EQ(ReadFile(dir / "table"), "new\r\n");
        EXPECT_EQ(PermissionsOf(dir / "table"), mode);
    }
    TempDir dir;
    WriteFile(dir / "plain", "");
    EXPECT_TRUE(SaveFileContent(dir / "new", "new\r\n"));
    EXPECT_EQ(PermissionsOf(dir / "new"), PermissionsOf(dir / "plain"));
}

// A rename asks only the folder; the target is replaced only when its owner
// lets this user write it, and never when it is no regular file: a folder
// or a FIFO is refused at once, before any fresh file is made.
TEST(ReplacingFile, ATargetThatMayNotBeWrittenIsLeftAsItIs) {
    TempDir dir;
    fs::permissions(dir.Path(), fs::perms::all);  // anyone may make files here
    WriteFile(dir / "read-only", kEarlier);
    fs::permissions(dir / "read-only",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directory(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0666), 0);
    const std::set<std::string> before = FileNamesIn(dir.Path());

    for (const char* name : {"read-only", "folder", "fifo"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(
            testing::RunUnprivileged([&] { return SaveFileContent(dir / name, "new\r\n"); }));
    }
    for (const char* name : {"folder", "fifo"}) {
        ReplacingFile refused(dir / name);
        EXPECT_FALSE(refused.IsOpen()) << name;
        EXPECT_EQ(FileNamesIn(dir.Path()), before) << name;
    }
    EXPECT_EQ(ReadFile(dir / "read-only"), kEarlier);
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(dir / "folder")));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "fifo")));
    EXPECT_EQ(FileNamesIn(dir.Path()), before);

    // The same user may make a new file there: the refusals above are the
    // targets' own.
    EXPECT_TRUE(testing::RunUnprivileged([&] { return SaveFileContent(dir / "new", "n"); }));
    EXPECT_EQ(ReadFile(dir / "new"), "n");
}

// A target that is a symbolic link is replaced by the new file, a plain
// file of the working folder with the permission bits every new file gets;
// whatever the link led to (a file in another folder, through a chain of
// links, a file this user may not write, a device, nothing, a loop) is
// never opened for writing, and nothing is made beside it.
TEST(ReplacingFile, ALinkIsReplacedAndWhatItLedToIsNeverWritten) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // name in work, what it holds
    };
    TempDir dir;
    fs::permissions(dir.Path(), fs::perms::all);
    const fs::path shared = dir / "shared" / "table.des";
    const Case cases[] = {
        {"a link", {{"tabwho.des", shared.string()}}},
        {"a relative link", {{"tabwho.des", "../shared/table.des"}}},
        {"a link to a link",
         {{"tabwho.des", "middle"}, {"middle", (dir / "shared" / "to-table").string()}}},
        {"a link to a file this user may not write",
         {{"tabwho.des", (dir / "shared" / "read-only").string()}}},
        {"a link to a device", {{"tabwho.des", "/dev/null"}}},
        {"a link that leads nowhere", {{"tabwho.des", (dir / "shared" / "absent").string()}}},
        {"a loop of links", {{"tabwho.des", "loop"}, {"loop", "tabwho.des"}}},
    };
    WriteFile(dir / "plain", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "work");
        fs::remove_all(dir / "shared");
        fs::create_directories(dir / "work");
        fs::create_directories(dir / "shared");
        fs::permissions(dir / "work", fs::perms::all);
        WriteFile(shared, kEarlier);
        WriteFile(dir / "shared" / "read-only", kEarlier);
        fs::permissions(dir / "shared" / "read-only", fs::perms::owner_read);
        fs::create_symlink("table.des", dir / "shared" / "to-table");
        for (const auto& [name, leadsTo] : c.links)
            fs::create_symlink(leadsTo, dir / "work" / name);
        std::set<std::string> workNames;
        for (const auto& link : c.links) workNames.insert(link.first);
        const std::set<std::string> devBefore = FileNamesIn("/dev");

        EXPECT_TRUE(testing::RunUnprivileged(
            [&] { return SaveFileContent(dir / "work" / "tabwho.des", "new\r\n"); }));

        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "work" / "tabwho.des")));
        EXPECT_EQ(ReadFile(dir / "work" / "tabwho.des"), "new\r\n");
        EXPECT_EQ(PermissionsOf(dir / "work" / "tabwho.des"), PermissionsOf(dir / "plain"));
        EXPECT_EQ(FileNamesIn(dir / "work"), workNames);
        EXPECT_EQ(ReadFile(shared), kEarlier);
        EXPECT_EQ(ReadFile(dir / "shared" / "read-only"), kEarlier);
        EXPECT_EQ(FileNamesIn(dir / "shared"),
                  (std::set<std::string>{"table.des", "read-only", "to-table"}));
        for (const std::string& name : FileNamesIn("/dev"))
            EXPECT_TRUE(devBefore.contains(name)) << "made in /dev: " << name;
    }
}

// A file with a second name is replaced under the name written: the other
// name keeps the earlier content, as after every whole-file replacement.
TEST(ReplacingFile, AFileWithASecondNameIsReplacedUnderTheNameWrittenAlone) {
    TempDir dir;
    WriteFile(dir / "tabsw1.des", kEarlier);
    fs::create_hard_link(dir / "tabsw1.des", dir / "second-name.des");
    EXPECT_TRUE(SaveFileContent(dir / "tabsw1.des", "new\r\n"));
    EXPECT_EQ(ReadFile(dir / "tabsw1.des"), "new\r\n");
    EXPECT_EQ(ReadFile(dir / "second-name.des"), kEarlier);
    EXPECT_EQ(fs::hard_link_count(dir / "second-name.des"), 1U);
}

// The fresh files beside target: NAME.new- and eight letters or digits.
std::vector<fs::path> FreshFilesOf(const fs::path& target) {
    std::vector<fs::path> fresh;
    const std::string prefix = target.filename().string() + ".new-";
    for (const std::string& name : FileNamesIn(target.parent_path())) {
        if (!name.starts_with(prefix)) continue;
        const std::string part = name.substr(prefix.size());
        EXPECT_EQ(part.size(), 8U) << name;
        for (const char c : part) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << name;
        fresh.push_back(target.parent_path() / name);
    }
    return fresh;
}

// The user's file-creation mask for as long as the object lives.
class Umask {
public:
    explicit Umask(mode_t mask) : before_(::umask(mask)) {}
    ~Umask() { ::umask(before_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t before_;
};

// A file the user made private is never readable by others while its
// successor is written: the fresh file has the replaced file's permission
// bits before anything is written, whatever the umask took away, and the
// whole text in it (more than the buffer holds) does not change them.  A new name's fresh
// file has the bits every new file gets.
TEST(ReplacingFile, AFreshFileHasTheReplacedFilesModeBeforeAnythingIsWritten) {
    const std::string text(200000, 'x');
    for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
        const Umask umask(mask);
        for (const unsigned mode : {0600U, 0640U, 0604U, 0666U}) {
            SCOPED_TRACE(std::to_string(mask) + " " + std::to_string(mode));
            TempDir dir;
            WriteFile(dir / "table", kEarlier);
            fs::permissions(dir / "table", static_cast<fs::perms>(mode));
            auto file = std::make_unique<ReplacingFile>(dir / "table");
            ASSERT_TRUE(file->IsOpen());
            std::vector<fs::path> fresh = FreshFilesOf(dir / "table");
            ASSERT_EQ(fresh.size(), 1U);
            EXPECT_EQ(PermissionsOf(fresh[0]), mode);
            file->Write(text);
            EXPECT_GT(fs::file_size(fresh[0]), 0U);
            EXPECT_EQ(PermissionsOf(fresh[0]), mode);
            EXPECT_TRUE(SaveNow(std::move(file)));
            EXPECT_EQ(PermissionsOf(dir / "table"), mode);
            EXPECT_TRUE(FreshFilesOf(dir / "table").empty());
        }
        TempDir dir;
        ReplacingFile file(dir / "new");
        ASSERT_TRUE(file.IsOpen());
        const std::vector<fs::path> fresh = FreshFilesOf(dir / "new");
        ASSERT_EQ(fresh.size(), 1U);
        EXPECT_EQ(PermissionsOf(fresh[0]), 0666U & ~static_cast<unsigned>(mask));
    }
}

// The owner may change the file's mode while its successor is written: the
// file that takes the name has the mode the replaced file has then, not the
// one it had when the fresh file was made.
TEST(ReplacingFile, ACommittedFileHasTheModeTheReplacedFileHasAtTheCommit) {
    struct Case {
        unsigned made, changed;
    };
    for (const Case c : {Case{0600U, 0644U}, Case{0644U, 0600U}, Case{0640U, 0604U}}) {
        SCOPED_TRACE(std::to_string(c.made) + " " + std::to_string(c.changed));
        TempDir dir;
        WriteFile(dir / "table", kEarlier);
        fs::permissions(dir / "table", static_cast<fs::perms>(c.made));
        auto file = std::make_unique<ReplacingFile>(dir / "table");
        ASSERT_TRUE(file->IsOpen());
        file->Write("new\r\n");
        fs::permissions(dir / "table", static_cast<fs::perms>(c.changed));
        EXPECT_TRUE(SaveNow(std::move(file)));
        EXPECT_EQ(ReadFile(dir / "table"), "new\r\n");
        EXPECT_EQ(PermissionsOf(dir / "table"), c.changed);
    }
}

// No name a fresh file could take is known beforehand: the names an earlier
// build used (NAME.new, NAME.new1 ... NAME.new99), all taken by left-overs
// of killed runs or by another user's files and links in a shared folder,
// keep nothing from being written, and stay as they were.  Files replacing
// one name at the same time each get a fresh file of their own.
TEST(ReplacingFile, NoLeftOverAndNoOtherUsersFileKeepsAFreshFileFromBeingMade) {
    TempDir dir;
    std::set<std::string> taken;
    for (int k = 0; k < 100; ++k) {
        const std::string name = "rezultat.rez.new" + (k == 0 ? std::string() : std::to_string(k));
        if (k % 2 == 0)
            WriteFile(dir / name, "left over\n");
        else
            fs::create_symlink(dir / "nowhere", dir / name);
        taken.insert(name);
    }
    EXPECT_TRUE(SaveFileContent(dir / "rezultat.rez", "report\r\n"));
    EXPECT_EQ(ReadFile(dir / "rezultat.rez"), "report\r\n");
    std::set<std::string> expected = taken;
    expected.insert("rezultat.rez");
    EXPECT_EQ(FileNamesIn(dir.Path()), expected);
    EXPECT_EQ(ReadFile(dir / "rezultat.rez.new"), "left over\n");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "rezultat.rez.new99")));

    std::vector<std::unique_ptr<ReplacingFile>> atOnce;
    for (int k = 0; k < 50; ++k) {
        atOnce.push_back(std::make_unique<ReplacingFile>(dir / "rezultat.rez"));
        EXPECT_TRUE(atOnce.back()->IsOpen());
    }
    EXPECT_EQ(FreshFilesOf(dir / "rezultat.rez").size(), 50U);
    atOnce.clear();
    EXPECT_EQ(FileNamesIn(dir.Path()), expected);
}

// A name that holds one of the run's inputs itself (a second name of it) is
// never replaced, whatever name the input is read through; no fresh file is
// made for it.  A link there to the input is replaced, and the input is
// never written.  An input whose names are all gone is an input no more.
TEST(ReplacingFile, ANameThatHoldsAnInputIsNeverReplaced) {
    TempDir dir;
    WriteFile(dir / "table", kEarlier);
    RunInputs inputs;
    inputs.NoteFileAt(dir / "table");
    FileRules rules;
    rules.inputs = &inputs;
    fs::create_hard_link(dir / "table", dir / "tabwho.des");
    FileError why;
    EXPECT_FALSE(SaveFileContent(dir / "tabwho.des", "new\r\n", NameRule::kReplace, rules, &why));
    EXPECT_TRUE(why.input);
    EXPECT_EQ(why.Reason(), "It is an input of this run");
    EXPECT_EQ(ReadFile(dir / "tabwho.des"), kEarlier);
    EXPECT_EQ(fs::hard_link_count(dir / "table"), 2U);
    EXPECT_EQ(FileNamesIn(dir.Path()), (std::set<std::string>{"table", "tabwho.des"}));
    // The input itself, under the name it is read through.
    EXPECT_FALSE(SaveFileContent(dir / "table", "new\r\n", NameRule::kReplace, rules, &why));
    EXPECT_TRUE(why.input);

    fs::create_symlink("table", dir / "tabdon.des");
    EXPECT_TRUE(SaveFileContent(dir / "tabdon.des", "new\r\n", NameRule::kReplace, rules));
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(dir / "tabdon.des")));
    EXPECT_EQ(ReadFile(dir / "table"), kEarlier);

    // A second name taken by the input while the fresh file is written is
    // refused as the fresh file would take it.
    auto late = std::make_unique<ReplacingFile>(dir / "tabSIM.des", NameRule::kReplace, rules);
    ASSERT_TRUE(late->IsOpen());
    late->Write("new\r\n");
    fs::create_hard_link(dir / "table", dir / "tabSIM.des");
    FileError lateWhy;
    EXPECT_FALSE(SaveNow(std::move(late), &lateWhy));
    EXPECT_TRUE(lateWhy.input);
    EXPECT_EQ(ReadFile(dir / "tabSIM.des"), kEarlier);

    fs::remove(dir / "table");
    EXPECT_TRUE(SaveFileContent(dir / "tabwho.des", "new\r\n", NameRule::kReplace, rules));
}

// The new file goes to disk whole before it takes the name, and the folder
// after it, so a crash or a power loss can leave neither an empty or short
// file under the name nor the earlier file there once the commit said the
// new one was saved.  A flush the system fails is a write that failed: the
// commit says why, and a failed flush of the file leaves the earlier file
// and nothing else.  (The folder's flush comes after the rename, which
// cannot be taken back: the new file then holds the name, and the commit
// still says it failed.)
TEST(ReplacingFile, AFileGoesToDiskBeforeItTakesItsNameAndAFailedFlushIsAFailedWrite) {
    const std::string text(100000, 'n');  // beyond what is gathered before a write
    struct Seen {
        std::string target;
        std::set<std::string> names;
    };
    for (const int failing : {0, 1, 2}) {  // none, the file's flush, the folder's
        SCOPED_TRACE(failing);
        TempDir dir;
        WriteFile(dir / "table", kEarlier);
        std::vector<Seen> seen;
        std::string freshText;
        FileRules rules;
        rules.beforeFlush = [&](const fs::path&) {
            seen.push_back({ReadFile(dir / "table"), FileNamesIn(dir.Path())});
            for (const std::string& name : seen.back().names)
                if (name != "table") freshText = ReadFile(dir / name);
            return static_cast<int>(seen.size()) == failing ? EIO : 0;
        };
        FileError why;
        EXPECT_EQ(SaveFileContent(dir / "table", text, NameRule::kReplace, rules, &why),
                  failing == 0);
        ASSERT_EQ(seen.size(), failing == 1 ? 1U : 2U);
        // The file's flush: the name still holds the earlier file, the fresh
        // one beside it is whole.
        EXPECT_EQ(seen[0].target, kEarlier);
        EXPECT_EQ(seen[0].names.size(), 2U);
        EXPECT_EQ(freshText, text);
        if (failing != 1) {
            // The folder's: the name holds the new file, nothing else is left.
            EXPECT_EQ(seen[1].target, text);
            EXPECT_EQ(seen[1].names, std::set<std::string>{"table"});
        }
        if (failing != 0) {
            EXPECT_EQ(why.Reason(), "Input/output error");
        }
        if (failing == 1) {
            EXPECT_EQ(ReadFile(dir / "table"), kEarlier);
        }
        EXPECT_EQ(FileNamesIn(dir.Path()), std::set<std::string>{"table"});
    }
}

// A name meant to be new is taken only while nothing holds it, in one step
// that cannot replace: a file, a folder or a link (one that leads nowhere
// too) there when the fresh file is made refuses it at once, and so does
// one put there between the look and the rename (while the fresh file goes
// to disk, say by a second run).  Either way the error is EEXIST, whatever
// holds the name stays as it was, and no fresh file is left behind.
TEST(ReplacingFile, AFreshNameIsTakenOnlyWhileNothingHoldsIt) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> take;  // puts something at the name
        bool meanwhile;                             // at the flush, else before
    };
    const auto file = [](const fs::path& name) { WriteFile(name, kEarlier); };
    const auto folder = [](const fs::path& name) { fs::create_directory(name); };
    const auto dangling = [](const fs::path& name) { fs::create_symlink("nowhere", name); };
    const Case cases[] = {
        {"a file before", file, false},
        {"a folder before", folder, false},
        {"a dangling link before", dangling, false},
        {"a file meanwhile", file, true},
        {"a folder meanwhile", folder, true},
        {"a dangling link meanwhile", dangling, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path target = dir / "e222";
        if (!c.meanwhile) c.take(target);
        FileRules rules;
        int flushes = 0;
        rules.beforeFlush = [&](const fs::path& path) {
            if (++flushes == 1 && c.meanwhile) {
                EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
                EXPECT_EQ(path.parent_path(), dir.Path());
                c.take(target);
            }
            return 0;
        };
        {
            auto fresh = std::make_unique<ReplacingFile>(target, NameRule::kFresh, rules);
            EXPECT_EQ(fresh->IsOpen(), c.meanwhile);
            fresh->Write("this run's table\r\n");
            FileError why;
            EXPECT_FALSE(SaveNow(std::move(fresh), &why));
            EXPECT_EQ(why.number, EEXIST);
        }
        const fs::file_status status = fs::symlink_status(target);
        EXPECT_TRUE(fs::exists(status));
        if (fs::is_regular_file(status)) {
            EXPECT_EQ(ReadFile(target), kEarlier);
        }
        EXPECT_EQ(FileNamesIn(dir.Path()), std::set<std::string>{"e222"});
    }
    // A free name is taken, with the bits every new file gets.
    TempDir dir;
    WriteFile(dir / "plain", "");
    EXPECT_TRUE(SaveFileContent(dir / "e222", "table\r\n", NameRule::kFresh));
    EXPECT_EQ(ReadFile(dir / "e222"), "table\r\n");
    EXPECT_EQ(PermissionsOf(dir / "e222"), PermissionsOf(dir / "plain"));
}

// Where the file system offers no RENAME_NOREPLACE (it answers EINVAL), a
// name meant to be new is taken by a hard link, which claims only a free
// name, and never replaces what took the name meanwhile.  No fresh file is
// left either way.
TEST(ReplacingFile, WithoutANoReplaceRenameAFreshNameIsTakenByAHardLink) {
    struct Case {
        const char* what;
        bool takenAtLink;  // something takes the name right before the link
        bool saved;
    };
    const Case cases[] = {
        {"a hard link", false, true},
        {"a name taken meanwhile", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path target = dir / "e222";
        std::vector<NameStep> steps;
        FileRules rules;
        rules.beforeNameStep = [&](NameStep step, const fs::path& name) {
            steps.push_back(step);
            EXPECT_EQ(name, target);
            if (step == NameStep::kRenameNoReplace) return EINVAL;
            if (c.takenAtLink) WriteFile(target, kEarlier);
            return 0;
        };
        FileError why;
        EXPECT_EQ(SaveFileContent(target, "table\r\n", NameRule::kFresh, rules, &why), c.saved);
        EXPECT_EQ(steps, (std::vector<NameStep>{NameStep::kRenameNoReplace, NameStep::kHardLink}));
        if (c.saved) {
            EXPECT_EQ(ReadFile(target), "table\r\n");
            EXPECT_EQ(fs::hard_link_count(target), 1U);
        } else {
            EXPECT_EQ(why.number, EEXIST);
            EXPECT_EQ(ReadFile(target), kEarlier);
        }
        EXPECT_EQ(FileNamesIn(dir.Path()), std::set<std::string>{"e222"});
    }
}

const std::vector<NameStep> kClaimSteps = {NameStep::kRenameNoReplace, NameStep::kHardLink,
                                           NameStep::kClaimName, NameStep::kRenameOverClaim};

// Where the file system offers neither, a name meant to be new is claimed
// by an empty file made only while nothing holds it, and the fresh file
// then takes it by a plain rename, only while it still holds the claim.
// Whatever holds the name at the claim, or takes the claim's place before
// the rename, stays as it was (EEXIST); a save that fails after the claim
// (the rename itself, the folder's flush after it, a program fault) leaves
// nothing under the name.  No fresh file is left either way.
TEST(ReplacingFile, WithoutNoReplaceOrHardLinksAFreshNameIsTakenThroughAClaim) {
    const std::string other = "another program's table\r\n";
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> atClaim;   // before the claim is made
        std::function<void(const fs::path&)> atRename;  // before the look and the rename
        int renameFails;                                // what the rename answers; 0: the system
        int folderFlushFails;
        std::string reason;  // "": saved; kFault: the save throws
        bool otherStays;     // the name holds `other` afterwards, else nothing (or the table)
    };
    const std::string kFault = "(a program fault)";
    const auto takeName = [&](const fs::path& name) { WriteFile(name, other); };
    const auto swapClaim = [&](const fs::path& name) {
        fs::remove(name);
        WriteFile(name, other);
    };
    const auto removeClaim = [](const fs::path& name) { fs::remove(name); };
    const auto fault = [](const fs::path&) { throw std::runtime_error("a fault at the rename"); };
    const Case cases[] = {
        {"claimed, then renamed over", nullptr, nullptr, 0, 0, "", false},
        {"taken before the claim", takeName, nullptr, 0, 0, "File exists", true},
        {"the claim swapped before the rename", nullptr, swapClaim, 0, 0, "File exists", true},
        {"the claim removed before the rename", nullptr, removeClaim, 0, 0, "File exists", false},
        {"the rename fails", nullptr, nullptr, EIO, 0, "Input/output error", false},
        {"the folder's flush fails", nullptr, nullptr, 0, EIO, "Input/output error", false},
        {"a program fault at the rename", nullptr, fault, 0, 0, kFault, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path target = dir / "e222";
        std::vector<NameStep> steps;
        std::string claimAtRename = "(none)";
        const auto atStep = [&](NameStep step, const fs::path& name) {
            EXPECT_EQ(name, target);
            if (step == NameStep::kClaimName) {
                EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
                if (c.atClaim) c.atClaim(target);
            }
            if (step == NameStep::kRenameOverClaim) {
                // The claim: an empty regular file under the name, the fresh
                // file whole beside it.
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
                claimAtRename = ReadFile(target);
                EXPECT_EQ(FileNamesIn(dir.Path()).size(), 2U);
                if (c.atRename) c.atRename(target);
                return c.renameFails;
            }
            return 0;
        };
        FileRules rules;
        rules.beforeNameStep = WithoutNoReplaceOrLinks(atStep, &steps);
        rules.beforeFlush = [&](const fs::path& path) {
            return path == dir.Path() ? c.folderFlushFails : 0;
        };
        FileError why;
        bool saved = false;
        if (c.reason == kFault) {
            EXPECT_THROW(SaveFileContent(target, "table\r\n", NameRule::kFresh, rules),
                         std::runtime_error);
        } else {
            saved = SaveFileContent(target, "table\r\n", NameRule::kFresh, rules, &why);
            EXPECT_EQ(saved, c.reason.empty());
            EXPECT_EQ(why.Reason(), c.reason.empty() ? "the system gave no reason" : c.reason);
        }
        std::vector<NameStep> expected = kClaimSteps;
        if (c.atClaim) expected.pop_back();
        EXPECT_EQ(steps, expected);
        if (!c.atClaim) {
            EXPECT_EQ(claimAtRename, "");
        }
        if (saved) {
            EXPECT_EQ(ReadFile(target), "table\r\n");
            EXPECT_EQ(fs::hard_link_count(target), 1U);
        }
        if (c.otherStays) {
            EXPECT_EQ(ReadFile(target), other);
        }
        const std::set<std::string> names =
            saved || c.otherStays ? std::set<std::string>{"e222"} : std::set<std::string>{};
        EXPECT_EQ(FileNamesIn(dir.Path()), names);
    }
}

// A fresh name this run's file took goes again when the save fails after
// it (the folder's flush fails, or a program fault stops the save there),
// but only while it holds what this run put there: another program's file
// put under the name meanwhile stays as it was, on any disk and where the
// name was taken through a claim.  The save fails either way, and no fresh
// file is left.
TEST(ReplacingFile, AFreshNameIsGivenBackOnlyWhileItHoldsWhatThisRunPutThere) {
    const std::string other = "another program's table\r\n";
    const std::string text = "table\r\n";
    for (const bool claim : {false, true}) {
        for (const bool fault : {false, true}) {
            for (const bool swapped : {false, true}) {
                SCOPED_TRACE(std::string(claim ? "through a claim" : "on any disk") +
                             (fault ? ", a program fault" : ", EIO") +
                             (swapped ? ", another file put under the name" : ""));
                TempDir dir;
                const fs::path target = dir / "e222";
                FileRules rules;
                if (claim) rules.beforeNameStep = WithoutNoReplaceOrLinks();
                bool atFolderFlush = false;
                rules.beforeFlush = [&](const fs::path& path) {
                    if (path != dir.Path()) return 0;
                    atFolderFlush = true;
                    // The name holds this run's file, whole.
                    EXPECT_EQ(ReadFile(target), text);
                    if (swapped) {
                        fs::remove(target);
                        WriteFile(target, other);
                    }
                    if (fault) throw std::runtime_error("a fault at the folder's flush");
                    return EIO;
                };
                if (fault) {
                    EXPECT_THROW(SaveFileContent(target, text, NameRule::kFresh, rules),
                                 std::runtime_error);
                } else {
                    FileError why;
                    EXPECT_FALSE(SaveFileContent(target, text, NameRule::kFresh, rules, &why));
                    EXPECT_EQ(why.number, EIO);
                }
                EXPECT_TRUE(atFolderFlush);
                const std::map<std::string, std::string> left =
                    swapped ? std::map<std::string, std::string>{{"e222", other}}
                            : std::map<std::string, std::string>{};
                EXPECT_EQ(testing::FilesIn(dir.Path()), left);
            }
        }
    }
}

// A fresh name taken while the file goes to disk sends it where its owner
// says: to the next name, or, where what took the name holds exactly this
// text, nowhere: that file is kept, put on disk with its name, and the save
// ends saved under it.  What took the name is never replaced, and no fresh
// file is left either way.  So on any disk (the name taken before the
// rename that does not replace) and on a disk without that rename and
// without hard links (the name taken between the claim and the rename over
// it; the next name is taken through a claim of its own).
TEST(ReplacingFile, AFreshNameTakenMeanwhileSendsTheFileWhereItsOwnerSays) {
    const std::string text = "the table\r\n";
    for (const bool claim : {false, true}) {
        for (const bool keep : {false, true}) {
            SCOPED_TRACE(std::string(claim ? "through a claim, " : "on any disk, ") +
                         (keep ? "kept" : "the next name"));
            TempDir dir;
            const fs::path target = dir / "e222";
            const std::string taken = keep ? text : kEarlier;
            std::vector<fs::path> flushed;
            std::vector<NameStep> steps;
            FileRules rules;
            rules.beforeFlush = [&](const fs::path& path) {
                flushed.push_back(path);
                return 0;
            };
            if (claim) {
                rules.beforeNameStep = WithoutNoReplaceOrLinks(
                    [&](NameStep step, const fs::path& name) {
                        if (step == NameStep::kRenameOverClaim && name == target) {
                            fs::remove(name);
                            WriteFile(name, taken);
                        }
                        return 0;
                    },
                    &steps);
            } else {
                rules.beforeNameStep = [&](NameStep, const fs::path& name) {
                    if (name == target && !fs::exists(target)) WriteFile(target, taken);
                    return 0;
                };
            }
            auto file = std::make_unique<ReplacingFile>(target, NameRule::kFresh, rules);
            file->Write(text);
            std::vector<std::string> asked;
            file->OnNameTaken([&](const std::string& name) {
                asked.push_back(name);
                return ReplacingFile::NameChoice{keep ? name : "e222_2", keep};
            });
            FileSaver saver;
            const Ticket save = saver.Save(std::move(file));
            saver.Wait(*save);
            EXPECT_TRUE(save->Saved()) << save->Error().Reason();
            EXPECT_EQ(asked, std::vector<std::string>{"e222"});
            EXPECT_EQ(save->Name(), dir / (keep ? "e222" : "e222_2"));
            EXPECT_EQ(ReadFile(save->Name()), text);
            EXPECT_EQ(ReadFile(target), taken);
            // The file the name holds, then the folder, went to disk last.
            ASSERT_GE(flushed.size(), 2U);
            EXPECT_EQ(flushed.back(), dir.Path());
            if (keep) {
                EXPECT_EQ(flushed[flushed.size() - 2], target);
            }
            if (claim) {
                std::vector<NameStep> expected = kClaimSteps;
                if (!keep) expected.insert(expected.end(), kClaimSteps.begin(), kClaimSteps.end());
                EXPECT_EQ(steps, expected);
            }
            const std::set<std::string> names =
                keep ? std::set<std::string>{"e222"} : std::set<std::string>{"e222", "e222_2"};
            EXPECT_EQ(FileNamesIn(dir.Path()), names);
        }
    }
}

// An owner that keeps giving names something holds (the same one again, or
// every new one taken as soon as it is given) ends the save with EEXIST once
// it has been asked a hundred times in a row, long before the owner here
// would stop by itself: the saver's thread, and the run that waits for it,
// are never held for ever.  Nothing is replaced and no fresh file is left.
TEST(ReplacingFile, AnOwnerThatKeepsGivingTakenNamesEndsTheSave) {
    constexpr int kOwnerGivesUpAfter = 1000;
    constexpr int kAskedAtMost = 100;
    for (const bool same : {true, false}) {
        SCOPED_TRACE(same ? "the same taken name" : "every name taken at once");
        TempDir dir;
        const fs::path target = dir / "e222";
        FileRules rules;
        rules.beforeNameStep = [&](NameStep, const fs::path& name) {
            if (!fs::exists(fs::symlink_status(name))) WriteFile(name, kEarlier);
            return 0;
        };
        auto file = std::make_unique<ReplacingFile>(target, NameRule::kFresh, rules);
        file->Write("the table\r\n");
        int asked = 0;
        file->OnNameTaken([&](const std::string&) -> std::optional<ReplacingFile::NameChoice> {
            if (++asked > kOwnerGivesUpAfter) return std::nullopt;
            return ReplacingFile::NameChoice{same ? "e222" : "e222_" + std::to_string(asked + 1)};
        });
        FileError why;
        EXPECT_FALSE(SaveNow(std::move(file), &why));
        EXPECT_EQ(why.number, EEXIST);
        EXPECT_GE(asked, 1);
        EXPECT_LT(asked, kOwnerGivesUpAfter);
        EXPECT_EQ(asked, kAskedAtMost);
        // The first name and each name given, all taken.
        EXPECT_EQ(FileNamesIn(dir.Path()).size(), same ? 1U : 1U + kAskedAtMost);
        for (const std::string& name : FileNamesIn(dir.Path())) {
            EXPECT_TRUE(name.starts_with("e222")) << name;
            EXPECT_EQ(name.find(".new-"), std::string::npos) << name;
            EXPECT_EQ(ReadFile(dir / name), kEarlier) << name;
        }
    }
}

// A program ended by a signal between the claim and the rename removes the
// claim, an empty file of its own, as it removes the fresh file, but only
// while the name holds that very claim: what another program put in its
// place stays, and so does the file that took the name from the claim.
// Each case is a child process that signals itself at the step.
TEST(ReplacingFile, ASignalRemovesAClaimOnlyWhileTheNameHoldsIt) {
    constexpr std::chrono::seconds kChildAlarm{10};
    const std::string other = "another program's table\r\n";
    enum class When { kBeforeTheRename, kAfterASwap, kAtTheFolderFlush };
    for (const When when : {When::kBeforeTheRename, When::kAfterASwap, When::kAtTheFolderFlush}) {
        SCOPED_TRACE(static_cast<int>(when));
        TempDir dir;
        const fs::path target = dir / "e222";
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // A child held anywhere ends by SIGALRM, which the parent tells
            // apart, rather than hold the test.
            alarm(static_cast<unsigned>(kChildAlarm.count()));
            FileRules rules;
            rules.beforeNameStep =
                WithoutNoReplaceOrLinks([&](NameStep step, const fs::path& name) {
                    if (step != NameStep::kRenameOverClaim || when == When::kAtTheFolderFlush)
                        return 0;
                    if (when == When::kAfterASwap) {
                        fs::remove(name);
                        WriteFile(name, other);
                    }
                    raise(SIGTERM);
                    return 0;
                });
            rules.beforeFlush = [&](const fs::path& path) {
                if (when == When::kAtTheFolderFlush && path == dir.Path()) raise(SIGTERM);
                return 0;
            };
            SaveFileContent(target, "table\r\n", NameRule::kFresh, rules);
            _exit(7);
        }
        testing::Child child(pid);
        int status = 0;
        // Beyond the child's alarm: the test waits for no child for ever.
        ASSERT_TRUE(child.Ended(status, 2 * kChildAlarm));
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
        switch (when) {
            case When::kBeforeTheRename:
                EXPECT_EQ(FileNamesIn(dir.Path()), std::set<std::string>{});
                break;
            case When::kAfterASwap:
                EXPECT_EQ(FileNamesIn(dir.Path()), std::set<std::string>{"e222"});
                EXPECT_EQ(ReadFile(target), other);
                break;
            case When::kAtTheFolderFlush:
                EXPECT_EQ(FileNamesIn(dir.Path()), std::set<std::string>{"e222"});
                EXPECT_EQ(ReadFile(target), "table\r\n");
                break;
        }
    }
}

// The name a file replaces is asked again after the flush, which may take
// long, right before the rename: a FIFO or a second name of one of the
// run's inputs put there while the file goes to disk is refused as it would
// have been at the start, and stays; the fresh file goes.
TEST(ReplacingFile, AReplacedNameIsAskedAgainAfterTheFlush) {
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "an input");
        TempDir dir;
        WriteFile(dir / "table", kEarlier);
        WriteFile(dir / "tabwho.des", kEarlier);
        RunInputs inputs;
        inputs.NoteFileAt(dir / "table");
        FileRules rules;
        rules.inputs = &inputs;
        std::vector<fs::path> flushed;
        rules.beforeFlush = [&](const fs::path& path) {
            flushed.push_back(path);
            if (flushed.size() == 1) {
                fs::remove(dir / "tabwho.des");
                if (fifo) {
                    EXPECT_EQ(mkfifo((dir / "tabwho.des").c_str(), 0600), 0);
                } else {
                    fs::create_hard_link(dir / "table", dir / "tabwho.des");
                }
            }
            return 0;
        };
        FileError why;
        EXPECT_FALSE(
            SaveFileContent(dir / "tabwho.des", "new\r\n", NameRule::kReplace, rules, &why));
        EXPECT_EQ(flushed.size(), 1U);
        if (fifo) {
            EXPECT_TRUE(why.notRegular);
            EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "tabwho.des")));
        } else {
            EXPECT_TRUE(why.input);
            EXPECT_EQ(fs::hard_link_count(dir / "table"), 2U);
        }
        EXPECT_EQ(ReadFile(dir / "table"), kEarlier);
        EXPECT_EQ(FileNamesIn(dir.Path()), (std::set<std::string>{"table", "tabwho.des"}));
    }
}

// The seam is told what it flushes: the fresh file under its own name, then
// the folder that holds the name once it is taken.  A folder flush the file
// system does not offer (EINVAL or ENOTSUP, as some network and FUSE file
// systems answer) is no failure: there is nothing to flush.
TEST(ReplacingFile, AFolderFlushTheFileSystemDoesNotOfferIsNoFailure) {
    for (const int answer : {EINVAL, ENOTSUP, 0}) {
        for (const NameRule rule : {NameRule::kReplace, NameRule::kFresh}) {
            SCOPED_TRACE(std::to_string(answer) + (rule == NameRule::kFresh ? " fresh" : ""));
            TempDir dir;
            fs::create_directory(dir / "work");
            std::vector<fs::path> flushed;
            FileRules rules;
            rules.beforeFlush = [&](const fs::path& path) {
                flushed.push_back(path);
                return flushed.size() == 2 ? answer : 0;
            };
            FileError why;
            EXPECT_TRUE(SaveFileContent(dir / "work" / "table", "new\r\n", rule, rules, &why))
                << why.Reason();
            EXPECT_EQ(ReadFile(dir / "work" / "table"), "new\r\n");
            ASSERT_EQ(flushed.size(), 2U);
            EXPECT_EQ(flushed[0].parent_path(), dir / "work");
            EXPECT_TRUE(flushed[0].filename().string().starts_with("table.new-"));
            EXPECT_EQ(flushed[1], dir / "work");
            EXPECT_EQ(FileNamesIn(dir / "work"), std::set<std::string>{"table"});
        }
    }
}

}  // namespace
}  // namespace talmiro
