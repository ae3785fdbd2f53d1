#include "disk/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "disk/appended_file.h"
#include "disk/run_inputs.h"
#include "support/stepped_clock.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;

// What each access makes of each thing a name can hold.  A regular file is
// opened as asked: an input through its links, a file the run writes only
// under its own name (a link there is refused, as is, for a file appended
// to, a second name), and anything else is refused at once (a FIFO without
// a partner would otherwise hold the opening for ever), with the reason.
TEST(RegularFile, OnlyARegularFileIsOpenedAndNoOpeningWaits) {
    enum Outcome { kOpened, kNotRegular, kSecondName, kNoSuchFile, kTaken, kFolder };
    struct Case {
        const char* what;
        fs::file_type type;  // of what the name holds before
        const char* link;    // "symbolic", "hard" or none
        // Read (and ReadInput), ReadOwn, WriteOwn, AppendSole, CreateNew
        std::vector<Outcome> expected;
    };
    const std::vector<FileAccess> accesses = {FileAccess::Read,      FileAccess::ReadOwn,
                                              FileAccess::WriteOwn,  FileAccess::AppendSole,
                                              FileAccess::CreateNew, FileAccess::ReadInput};
    const std::vector<Case> cases = {
        {"a regular file", fs::file_type::regular, nullptr,
         {kOpened, kOpened, kOpened, kOpened, kTaken}},
        {"a link to a regular file", fs::file_type::regular, "symbolic",
         {kOpened, kNotRegular, kNotRegular, kNotRegular, kTaken}},
        {"a second name of a regular file", fs::file_type::regular, "hard",
         {kOpened, kOpened, kOpened, kSecondName, kTaken}},
        {"nothing", fs::file_type::not_found, nullptr,
         {kNoSuchFile, kNoSuchFile, kNoSuchFile, kOpened, kOpened}},
        {"a link that leads nowhere", fs::file_type::not_found, "symbolic",
         {kNoSuchFile, kNotRegular, kNotRegular, kNotRegular, kTaken}},
        {"a FIFO", fs::file_type::fifo, nullptr,
         {kNotRegular, kNotRegular, kNotRegular, kNotRegular, kTaken}},
        {"a link to a FIFO", fs::file_type::fifo, "symbolic",
         {kNotRegular, kNotRegular, kNotRegular, kNotRegular, kTaken}},
        {"a folder", fs::file_type::directory, nullptr,
         {kNotRegular, kNotRegular, kFolder, kFolder, kTaken}},
    };
    for (const Case& c : cases) {
        for (std::size_t a = 0; a < accesses.size(); ++a) {
            // An input is opened as any file read through its links.
            const Outcome expected = c.expected[accesses[a] == FileAccess::ReadInput ? 0 : a];
            SCOPED_TRACE(std::string(c.what) + ", access " + std::to_string(a));
            testing::TempDir dir;
            const fs::path target = dir / "target";
            if (c.type == fs::file_type::regular) testing::WriteFile(target, "text");
            if (c.type == fs::file_type::fifo) {
                ASSERT_EQ(mkfifo(target.c_str(), 0600), 0);
            }
            if (c.type == fs::file_type::directory) fs::create_directory(target);
            fs::path name = target;
            if (c.link != nullptr) {
                name = dir / "link";
                if (std::string(c.link) == "hard")
                    fs::create_hard_link(target, name);
                else
                    fs::create_symlink(target, name);
            }

            RegularFile file(name, accesses[a]);
            EXPECT_EQ(file.IsOpen(), expected == kOpened);
            if (expected == kOpened) {
                // What a file the run writes opened is the name's own file.
                if (accesses[a] != FileAccess::Read && accesses[a] != FileAccess::ReadInput) {
                    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name)));
                }
                continue;
            }
            const int number = expected == kNoSuchFile ? ENOENT
                               : expected == kTaken    ? EEXIST
                               : expected == kFolder   ? EISDIR
                                                       : 0;
            EXPECT_EQ(file.Error().notRegular, expected == kNotRegular);
            EXPECT_EQ(file.Error().secondName, expected == kSecondName);
            EXPECT_EQ(file.Error().number, number);
            if (expected == kNotRegular) {
                EXPECT_EQ(file.Error().Reason(), "Not a regular file");
            }
            EXPECT_EQ(fs::exists(fs::symlink_status(target)), c.type != fs::file_type::not_found);
        }
    }
}

// A file the run reads is never opened for writing, under any of its names:
// the name is looked at first, so an input the user made read-only is
// refused as the input it is (not for want of permission), and no reader's
// lease on it is broken.  It is opened for reading as ever.
TEST(RegularFile, AnInputIsNeverOpenedForWriting) {
    testing::TempDir dir;
    fs::permissions(dir.Path(), fs::perms::all);
    testing::WriteFile(dir / "table", "Molecule\tlogS\n");
    fs::permissions(dir / "table", fs::perms::owner_read | fs::perms::group_read |
                                       fs::perms::others_read);
    fs::create_hard_link(dir / "table", dir / "tableSHP.des");
    RunInputs inputs;
    inputs.NoteFileAt(dir / "table");
    FileRules rules;
    rules.inputs = &inputs;
    EXPECT_TRUE(testing::RunUnprivileged([&] {
        bool refused = true;
        for (const char* name : {"table", "tableSHP.des"}) {
            for (const FileAccess access : {FileAccess::WriteOwn, FileAccess::AppendSole}) {
                const RegularFile file(dir / name, access, rules);
                refused = refused && !file.IsOpen() && file.Error().input &&
                          file.Error().Reason() == "It is an input of this run";
            }
            refused = refused && RegularFile(dir / name, FileAccess::ReadInput, rules).IsOpen();
        }
        return refused;
    }));
    EXPECT_EQ(testing::ReadFile(dir / "table"), "Molecule\tlogS\n");
}

// Reading gives every byte; an append goes to the end of the file, on its
// own descriptor, and an append that fails leaves no byte of itself.
TEST(RegularFile, ReadsWholeAndAppendsWholeOrNotAtAll) {
    testing::TempDir dir;
    const fs::path path = dir / "f";
    std::string large(200000, 'x');
    large[199999] = 'y';
    {
        FileError error;
        AppendedFile file = AppendedFile::MakeAnew(path, large, FileRules{}, error);
        ASSERT_TRUE(file.IsOpen());
        ASSERT_TRUE(file.Append("end"));
        {
            testing::FileSizeLimit full(large.size() + 5);
            EXPECT_FALSE(file.Append("too long for the room left"));
            EXPECT_EQ(file.Error().number, EFBIG);
        }
        std::string own;
        ASSERT_TRUE(file.ReadFromStart(own));
        EXPECT_EQ(own, large + "end");
    }
    EXPECT_EQ(testing::ReadFile(path), large + "end");
    RegularFile file(path, FileAccess::Read);
    std::string content;
    ASSERT_TRUE(file.ReadAll(content));
    EXPECT_EQ(content, large + "end");
}

// A file under a lease that its holder gives up when asked is opened, for
// reading or writing, once the holder has: the opening waits, handing the
// window its events meanwhile, but only on the thread that made the wait
// (a descriptor file's thread opens its file too).
TEST(RegularFile, AFileUnderALeaseIsOpenedOnceTheHolderGivesItUp) {
    using Kind = testing::LeaseHolder::Kind;
    struct Case {
        const char* what;
        Kind lease;
        FileAccess access;
        bool otherThread;
    };
    for (const Case& c : {Case{"written in place, a read lease", Kind::kRead, FileAccess::WriteOwn,
                               false},
                          Case{"appended to, a read lease", Kind::kRead, FileAccess::AppendSole,
                               false},
                          Case{"read, a write lease", Kind::kWrite, FileAccess::Read, false},
                          Case{"read on another thread", Kind::kWrite, FileAccess::ReadOwn,
                               true}}) {
        SCOPED_TRACE(c.what);
        testing::TempDir dir;
        const fs::path path = dir / "leased";
        testing::WriteFile(path, "text");
        const testing::LeaseHolder holder(path, c.lease, true);
        if (!holder.Held()) GTEST_SKIP() << "the system takes no lease here";
        int handOvers = 0;
        const FileRules wait{nullptr, [&handOvers] { ++handOvers; }};
        bool opened = false;
        FileError error;
        const auto open = [&] {
            RegularFile file(path, c.access, wait);
            opened = file.IsOpen();
            error = file.Error();
        };
        if (c.otherThread)
            std::thread(open).join();
        else
            open();
        EXPECT_TRUE(opened) << error.Reason();
        if (c.otherThread)
            EXPECT_EQ(handOvers, 0);
        else
            EXPECT_GE(handOvers, 1);
    }
}

// A holder that keeps its lease is waited for as long as the system would
// let it keep it, by the wait's clock, and no longer: the opening then
// fails, and says that another program holds the file.
TEST(RegularFile, AHolderThatKeepsItsLeaseIsWaitedForTheLeaseBreakTimeAtMost) {
    testing::TempDir dir;
    const fs::path path = dir / "leased";
    testing::WriteFile(path, "text");
    const testing::LeaseHolder holder(path, testing::LeaseHolder::Kind::kRead, false);
    if (!holder.Held()) GTEST_SKIP() << "the system takes no lease here";
    testing::SteppedClock clock;
    const FileRules wait{&clock, [&clock] { clock.Step(std::chrono::seconds{1}); }};
    RegularFile file(path, FileAccess::WriteOwn, wait);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Error().number, EWOULDBLOCK);
    EXPECT_EQ(file.Error().Reason(), "Another program holds the file");
    EXPECT_GE(clock.Elapsed(), testing::LeaseBreakTime());
    EXPECT_LE(clock.Elapsed(), testing::LeaseBreakTime() + std::chrono::seconds{3});
}

}  // namespace
}  // namespace talmiro
