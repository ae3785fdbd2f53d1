// A program ended by SIGINT, SIGTERM or SIGHUP while its saves wait for the
// disk removes the fresh files it made beside their names, keeps what it
// called saved, and ends by that signal.  Each case is a child process
// whose saves are held at their flushes when the signal comes.

#include "disk/fresh_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "disk/file_saver.h"
#include "disk/replacing_file.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;

constexpr int kHeldSaves = 6;

// In the child: saves "saved.des" whole, then hands over kHeldSaves saves
// whose flushes each write a byte to `arrived` and then wait for ever.
[[noreturn]] void SaveAndHold(const fs::path& dir, int arrived) {
    FileSaver saver;
    {
        auto file = std::make_unique<ReplacingFile>(dir / "saved.des");
        file->Write("saved\r\n");
        const Ticket saved = saver.Save(std::move(file));
        saver.Wait(*saved);
        if (!saved->Saved()) _exit(3);
    }
    FileRules rules;
    rules.beforeFlush = [arrived](const fs::path&) {
        const char byte = 1;
        if (write(arrived, &byte, 1) != 1) _exit(4);
        while (true) pause();
        return 0;
    };
    for (int k = 0; k < kHeldSaves; ++k) {
        auto file = std::make_unique<ReplacingFile>(dir / ("held" + std::to_string(k) + ".des"),
                                                    NameRule::kReplace, rules);
        file->Write(std::string(100000, 'x'));
        saver.Save(std::move(file));
    }
    while (true) pause();
}

TEST(FreshFiles, ASignalThatEndsTheProgramLeavesNoFreshFileAndKeepsWhatWasSaved) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        testing::TempDir dir;
        int arrived[2];
        ASSERT_EQ(pipe(arrived), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(arrived[0]);
            SaveAndHold(dir.Path(), arrived[1]);
        }
        close(arrived[1]);
        int held = 0;
        char byte = 0;
        while (held < kHeldSaves && read(arrived[0], &byte, 1) == 1) ++held;
        ASSERT_EQ(held, kHeldSaves);
        // Every held save's fresh file is there.
        EXPECT_EQ(testing::FileNamesIn(dir.Path()).size(), std::size_t{kHeldSaves + 1});
        ASSERT_EQ(kill(child, signal), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(arrived[0]);
        EXPECT_TRUE(WIFSIGNALED(status)) << status;
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), signal);
        }
        EXPECT_EQ(testing::FileNamesIn(dir.Path()), std::set<std::string>{"saved.des"});
        EXPECT_EQ(testing::ReadFile(dir / "saved.des"), "saved\r\n");
    }
}

// A signal the program was started ignoring (nohup's SIGHUP) stays
// ignored: the fresh files do not make the program end by it.  The SIGTERM
// sent after it ends the program as before.
TEST(FreshFiles, ASignalTheProgramIgnoresStaysIgnored) {
    testing::TempDir dir;
    int arrived[2];
    ASSERT_EQ(pipe(arrived), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(arrived[0]);
        signal(SIGHUP, SIG_IGN);
        SaveAndHold(dir.Path(), arrived[1]);
    }
    close(arrived[1]);
    int held = 0;
    char byte = 0;
    while (held < kHeldSaves && read(arrived[0], &byte, 1) == 1) ++held;
    ASSERT_EQ(held, kHeldSaves);
    ASSERT_EQ(kill(child, SIGHUP), 0);
    ASSERT_EQ(kill(child, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(arrived[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(testing::FileNamesIn(dir.Path()), std::set<std::string>{"saved.des"});
}

}  // namespace
}  // namespace talmiro
