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
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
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
// ignored: it neither ends the program nor takes the fresh files of the
// saves under way, which end saved.  (The child raises the signal itself,
// so it has come and gone before the saves are let go.)
TEST(FreshFiles, ASignalTheProgramIgnoresStaysIgnored) {
    testing::TempDir dir;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGHUP, SIG_IGN);
        std::mutex mutex;
        std::condition_variable changed;
        int held = 0;
        bool letGo = false;
        FileRules rules;
        rules.beforeFlush = [&](const fs::path& path) {
            if (!path.filename().string().starts_with("held")) return 0;
            std::unique_lock<std::mutex> lock(mutex);
            ++held;
            changed.notify_all();
            changed.wait(lock, [&] { return letGo; });
            return 0;
        };
        FileSaver saver;
        std::vector<Ticket> saves;
        for (int k = 0; k < kHeldSaves; ++k) {
            auto file = std::make_unique<ReplacingFile>(
                dir / ("held" + std::to_string(k) + ".des"), NameRule::kReplace, rules);
            file->Write("held\r\n");
            saves.push_back(saver.Save(std::move(file)));
        }
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return held == kHeldSaves; });
        }
        raise(SIGHUP);
        {
            const std::lock_guard<std::mutex> lock(mutex);
            letGo = true;
        }
        changed.notify_all();
        saver.WaitForAll();
        for (const Ticket& save : saves)
            if (!save->Saved()) _exit(5);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(testing::FileNamesIn(dir.Path()).size(), std::size_t{kHeldSaves});
}

}  // namespace
}  // namespace talmiro
