// A program ended by SIGINT, SIGTERM or SIGHUP while its saves wait for the
// disk removes the fresh files it made beside their names, keeps what it
// called saved, and ends by that signal.  Each case is a child process
// whose saves are held at their flushes when the signal comes.  Every
// hold in the child and every wait of the test has a bound, so that a
// wrong wait fails the test instead of hanging it.

#include "disk/fresh_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "disk/file_saver.h"
#include "disk/replacing_file.h"
#include "support/held_flush.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;
using testing::Child;
using testing::HeldFlushes;

constexpr int kHeldSaves = 6;
// How long the test waits for its child at most: beyond the child's own
// bounds (a held flush lets go after HeldFlushes::kLetGoAfter), so that a
// child that gave up says so by its exit code.
constexpr std::chrono::seconds kChildBound = 3 * HeldFlushes::kLetGoAfter;

// In the child: saves "saved.des" whole, then hands over kHeldSaves saves
// whose flushes each write a byte to `arrived` and are then held.  The
// signal ends the child; were it not to come, the held flushes let go
// after their bound and the child ends with 5.
[[noreturn]] void SaveAndHold(const fs::path& dir, int arrived) {
    FileSaver saver;
    {
        auto file = std::make_unique<ReplacingFile>(dir / "saved.des");
        file->Write("saved\r\n");
        const Ticket saved = saver.Save(std::move(file));
        saver.Wait(*saved);
        if (!saved->Saved()) _exit(3);
    }
    HeldFlushes held;
    const auto hold = held.Seam([](const fs::path&) { return true; });
    FileRules rules;
    rules.beforeFlush = [arrived, &hold](const fs::path& path) {
        if (!path.filename().string().starts_with("held")) return 0;
        const char byte = 1;
        if (write(arrived, &byte, 1) != 1) _exit(4);
        return hold(path);
    };
    for (int k = 0; k < kHeldSaves; ++k) {
        auto file = std::make_unique<ReplacingFile>(dir / ("held" + std::to_string(k) + ".des"),
                                                    NameRule::kReplace, rules);
        file->Write(std::string(100000, 'x'));
        saver.Save(std::move(file));
    }
    saver.WaitForAll();
    _exit(5);
}

TEST(FreshFiles, ASignalThatEndsTheProgramLeavesNoFreshFileAndKeepsWhatWasSaved) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        testing::TempDir dir;
        int arrived[2];
        ASSERT_EQ(pipe(arrived), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(arrived[0]);
            SaveAndHold(dir.Path(), arrived[1]);
        }
        Child child(pid);
        close(arrived[1]);
        const int held = testing::BytesArriving(arrived[0], kHeldSaves, kChildBound);
        close(arrived[0]);
        ASSERT_EQ(held, kHeldSaves);
        // Every held save's fresh file is there.
        EXPECT_EQ(testing::FileNamesIn(dir.Path()).size(), std::size_t{kHeldSaves + 1});
        ASSERT_EQ(kill(child.Pid(), signal), 0);
        int status = 0;
        ASSERT_TRUE(child.Ended(status, kChildBound));
        EXPECT_TRUE(WIFSIGNALED(status)) << status;
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), signal);
        }
        EXPECT_EQ(testing::FileNamesIn(dir.Path()), std::set<std::string>{"saved.des"});
        EXPECT_EQ(testing::ReadFile(dir / "saved.des"), "saved\r\n");
    }
}

// A signal the program was started ignoring (nohup's SIGHUP) stays
// ignored: it neither ends the program nor takes the fresh files of the
// saves under way, which end saved.  (The child raises the signal itself,
// so it has come and gone before the saves are let go.)
TEST(FreshFiles, ASignalTheProgramIgnoresStaysIgnored) {
    testing::TempDir dir;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        signal(SIGHUP, SIG_IGN);
        HeldFlushes held;
        FileRules rules;
        rules.beforeFlush = held.Seam(testing::NamedLike("held"));
        FileSaver saver;
        std::vector<Ticket> saves;
        for (int k = 0; k < kHeldSaves; ++k) {
            auto file = std::make_unique<ReplacingFile>(
                dir / ("held" + std::to_string(k) + ".des"), NameRule::kReplace, rules);
            file->Write("held\r\n");
            saves.push_back(saver.Save(std::move(file)));
        }
        if (!held.WaitForHeld(kHeldSaves)) _exit(6);
        raise(SIGHUP);
        held.LetGo();
        saver.WaitForAll();
        for (const Ticket& save : saves)
            if (!save->Saved()) _exit(5);
        _exit(0);
    }
    Child child(pid);
    int status = 0;
    ASSERT_TRUE(child.Ended(status, kChildBound));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(testing::FileNamesIn(dir.Path()).size(), std::size_t{kHeldSaves});
}

}  // namespace
}  // namespace talmiro
