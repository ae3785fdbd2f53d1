// The saver's promises, each seen through the flush seam: saves of one
// name end in the order they were handed over; saves overlap, a thread
// started for each save that waits, up to the limit; where no thread can
// start, the caller saves; the folder that takes the names of files saved
// together is flushed once for the names given before each flush began,
// and a flush it does not offer is no failure; a save's program fault is
// its end, never a failure of the disk, and keeps no other name waiting.

#include "disk/file_saver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "disk/folder_flushes.h"
#include "disk/replacing_file.h"
#include "support/held_flush.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;
using testing::HeldFlushes;
using testing::NamedLike;
using testing::ReadFile;
using testing::TempDir;

std::unique_ptr<ReplacingFile> FileOf(const fs::path& target, const std::string& text,
                                      const FileRules& rules) {
    auto file = std::make_unique<ReplacingFile>(target, NameRule::kReplace, rules);
    file->Write(text);
    return file;
}

// The k-th of files saved together: f0, f1, ...
fs::path NumberedFile(const fs::path& dir, int k) {
    return dir / ("f" + std::to_string(k));
}

// Hands `count` saves of "text\r\n" over to the saver, as f0, f1, ... in
// dir, one right behind the other; their tickets, in that order.
std::vector<Ticket> SaveFiles(FileSaver& saver, const fs::path& dir, int count,
                              const FileRules& rules) {
    std::vector<Ticket> saves;
    for (int k = 0; k < count; ++k)
        saves.push_back(saver.Save(FileOf(NumberedFile(dir, k), "text\r\n", rules)));
    return saves;
}

// Rules of saves that share the saver's folder flushes, as a run's do:
// `atFolderFlush` is called at each flush of `folder` and answers for it;
// every other flush goes as the system makes it.
FileRules SharedFolderRules(FileSaver& saver, const fs::path& folder,
                            std::function<int(const fs::path&)> atFolderFlush) {
    FileRules rules;
    rules.folders = &saver.Folders();
    rules.beforeFlush = [folder, atFolderFlush = std::move(atFolderFlush)](const fs::path& path) {
        return path == folder ? atFolderFlush(path) : 0;
    };
    return rules;
}

// Two saves of one name, the first held at its flush: the later one waits
// for it and the name ends holding the later text.  The first is let go
// once the second waits for it or, were there no order, once the second
// has ended: then the first would take the name last.
TEST(FileSaver, TwoSavesOfOneNameEndInTheOrderTheyWereHandedOver) {
    TempDir dir;
    HeldFlushes held;
    std::atomic<bool> first = true;
    FileRules rules;
    rules.beforeFlush = held.Seam([&first](const fs::path& path) {
        return path.filename().string().starts_with("table.new-") && first.exchange(false);
    });
    FileSaver saver;
    const Ticket earlier = saver.Save(FileOf(dir / "table", "earlier\r\n", rules));
    ASSERT_TRUE(held.WaitForHeld(1));
    const Ticket later = saver.Save(FileOf(dir / "table", "later\r\n", rules));
    EXPECT_TRUE(testing::WaitUntil(
        [&] { return later->Ended() || saver.WaitsForAnEarlierSave(*later); }));
    EXPECT_FALSE(later->Ended());
    held.LetGo();
    saver.WaitForAll();
    EXPECT_TRUE(earlier->Saved());
    EXPECT_TRUE(later->Saved());
    EXPECT_EQ(ReadFile(dir / "table"), "later\r\n");
    EXPECT_EQ(testing::FileNamesIn(dir.Path()), std::set<std::string>{"table"});
}

// Three saves of one name end in the order they were handed over: each
// begins (reaches its flush) only once the one before it has ended, and the
// name ends holding the third text.  The first is held while the others
// are handed over, the second while the third waits: were the third let go
// with the second, or before it, it would begin while the second is held.
TEST(FileSaver, ThreeSavesOfOneNameEachBeginOnceTheOneBeforeHasEnded) {
    TempDir dir;
    constexpr int kSaves = 3;
    const std::string texts[kSaves] = {"first\r\n", "second\r\n", "third\r\n"};
    HeldFlushes held[kSaves - 1];  // the first save's flush, the second's
    const std::function<int(const fs::path&)> hold[kSaves - 1] = {
        held[0].Seam([](const fs::path&) { return true; }),
        held[1].Seam([](const fs::path&) { return true; })};
    std::vector<Ticket> saves(kSaves);
    std::atomic<bool> began[kSaves] = {false, false, false};
    std::atomic<bool> beganAfterTheOneBefore[kSaves] = {false, false, false};
    FileSaver saver;
    const auto handOver = [&](int k) {
        FileRules rules;
        rules.beforeFlush = [&, k](const fs::path& path) {
            if (!path.filename().string().starts_with("table.new-") || began[k].exchange(true))
                return 0;
            beganAfterTheOneBefore[k] = k == 0 || saves[k - 1]->Ended();
            return k < kSaves - 1 ? hold[k](path) : 0;
        };
        saves[k] = saver.Save(FileOf(dir / "table", texts[k], rules));
    };
    // Waits until save k has begun or waits for an earlier save of its name.
    const auto beganOrWaits = [&](int k) {
        return began[k] || saver.WaitsForAnEarlierSave(*saves[k]);
    };
    handOver(0);
    ASSERT_TRUE(held[0].WaitForHeld(1));
    handOver(1);
    handOver(2);
    EXPECT_TRUE(testing::WaitUntil([&] { return beganOrWaits(1) && beganOrWaits(2); }));
    held[0].LetGo();
    EXPECT_TRUE(held[1].WaitForHeld(1));
    EXPECT_TRUE(testing::WaitUntil([&] { return beganOrWaits(2); }));
    held[1].LetGo();
    saver.WaitForAll();
    for (int k = 0; k < kSaves; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(saves[k]->Saved());
        EXPECT_TRUE(began[k]);
        EXPECT_TRUE(beganAfterTheOneBefore[k]);
    }
    EXPECT_EQ(ReadFile(dir / "table"), "third\r\n");
    EXPECT_EQ(testing::FileNamesIn(dir.Path()), std::set<std::string>{"table"});
}

// Where the system can start no thread, the door saves on the caller's
// thread: the save has ended, saved, when the door returns, and no other
// thread flushed.  Once threads can be started again, the next save goes
// to one.
TEST(FileSaver, WhereNoThreadCanStartTheCallerSaves) {
    TempDir dir;
    std::atomic<bool> threadsCanStart = false;
    std::atomic<int> startsRefused = 0;
    FileSaver saver(FileSaver::kThreadLimit, [&] {
        if (threadsCanStart) return;
        ++startsRefused;
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> flushedByTheCaller = 0;
    std::atomic<int> flushedElsewhere = 0;
    FileRules rules;
    rules.beforeFlush = [&](const fs::path&) {
        ++(std::this_thread::get_id() == caller ? flushedByTheCaller : flushedElsewhere);
        return 0;
    };
    // (Were the door to throw, or leave the save waiting, the later save
    // below would still take it to a thread, and the test end.)
    Ticket save;
    EXPECT_NO_THROW(save = saver.Save(FileOf(dir / "table", "text\r\n", rules)));
    EXPECT_TRUE(save && save->Ended());
    EXPECT_GE(startsRefused, 1);
    EXPECT_EQ(flushedElsewhere, 0);
    EXPECT_GE(flushedByTheCaller, 1);
    if (save && save->Ended()) {
        EXPECT_TRUE(save->Saved());
        EXPECT_EQ(ReadFile(dir / "table"), "text\r\n");
    }

    threadsCanStart = true;
    flushedByTheCaller = 0;
    const Ticket later = saver.Save(FileOf(dir / "later", "later\r\n", rules));
    saver.WaitForAll();
    EXPECT_TRUE(later->Saved());
    EXPECT_GE(flushedElsewhere, 1);
    EXPECT_EQ(flushedByTheCaller, 0);
}

// Saves overlap: while one save waits for the disk, a save of another name,
// handed over right behind it, ends; a saver whose thread is already idle
// starts another for it rather than let it wait.
TEST(FileSaver, ASaveHeldAtItsFlushKeepsNoOtherSaveWaiting) {
    TempDir dir;
    HeldFlushes held;
    FileRules rules;
    rules.beforeFlush = held.Seam(NamedLike("held.new-"));
    FileSaver saver;
    // One thread there, idle.
    saver.Wait(*saver.Save(FileOf(dir / "first", "first\r\n", rules)));
    const Ticket slow = saver.Save(FileOf(dir / "held", "held\r\n", rules));
    const Ticket quick = saver.Save(FileOf(dir / "quick", "quick\r\n", rules));
    saver.Wait(*quick);
    EXPECT_TRUE(quick->Saved());
    EXPECT_FALSE(held.LetGoYet());
    EXPECT_FALSE(slow->Ended());
    EXPECT_EQ(ReadFile(dir / "quick"), "quick\r\n");
    held.LetGo();
    saver.Wait(*slow);
    EXPECT_TRUE(slow->Saved());
}

// A path that is a fresh file's (NAME.new-...): a file's own flush, not its
// folder's.
bool IsFreshFile(const fs::path& path) {
    return path.filename().string().find(".new-") != std::string::npos;
}

// A thread is started for each save that waits beyond the idle threads and
// those just started, up to the saver's limit: two saves handed over back
// to back get two threads at once (neither waits for the other), and no
// more, the first's thread counting as idle before it has begun to wait.
TEST(FileSaver, TwoSavesHandedOverBackToBackStartTwoThreads) {
    TempDir dir;
    std::atomic<int> started = 0;
    HeldFlushes held;
    FileRules rules;
    rules.beforeFlush = held.Seam(IsFreshFile);
    FileSaver saver(FileSaver::kThreadLimit, [&] { ++started; });
    const std::vector<Ticket> saves = SaveFiles(saver, dir.Path(), 2, rules);
    // Both are at their flushes at once: each has a thread of its own.
    EXPECT_TRUE(held.WaitForHeld(2));
    EXPECT_EQ(started, 2);
    held.LetGo();
    saver.WaitForAll();
    for (const Ticket& save : saves) EXPECT_TRUE(save->Saved());
    EXPECT_EQ(started, 2);
}

// No more threads than the saver's limit are started, however many saves
// wait: with two threads, each held at a flush, the third and fourth saves
// handed over begin (reach their flushes) only once the held ones are let
// go, and every save ends saved.
TEST(FileSaver, NoMoreThreadsThanTheLimitAreStarted) {
    TempDir dir;
    constexpr int kLimit = 2;
    constexpr int kSaves = 4;
    std::atomic<int> started = 0;
    HeldFlushes held;
    const auto hold = held.Seam(IsFreshFile);
    std::mutex mutex;
    std::set<std::string> flushedWhileHeld;  // the files that came to their flush before LetGo
    FileRules rules;
    rules.beforeFlush = [&](const fs::path& path) {
        if (IsFreshFile(path) && !held.LetGoYet()) {
            const std::lock_guard<std::mutex> lock(mutex);
            flushedWhileHeld.insert(path.filename().string().substr(0, 2));
        }
        return hold(path);
    };
    FileSaver saver(kLimit, [&] { ++started; });
    const std::vector<Ticket> saves = SaveFiles(saver, dir.Path(), kSaves, rules);
    ASSERT_TRUE(held.WaitForHeld(kLimit));
    EXPECT_EQ(started, kLimit);
    held.LetGo();
    saver.WaitForAll();
    for (const Ticket& save : saves) EXPECT_TRUE(save->Saved());
    EXPECT_EQ(started, kLimit);
    const std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(flushedWhileHeld, (std::set<std::string>{"f0", "f1"}));
}

// A program fault inside a save ends the save as a fault, with no reason of
// the disk's: it is not told as a file that could not be saved.
TEST(FileSaver, AFaultInsideASaveIsItsEndAndNoFailureOfTheDisk) {
    TempDir dir;
    FileRules rules;
    rules.beforeFlush = [](const fs::path&) -> int { throw std::logic_error("a fault"); };
    FileSaver saver;
    const Ticket save = saver.Save(FileOf(dir / "table", "text\r\n", rules));
    saver.Wait(*save);
    EXPECT_FALSE(save->Saved());
    ASSERT_TRUE(save->Fault());
    EXPECT_EQ(save->Error().number, 0);
    EXPECT_THROW(std::rethrow_exception(save->Fault()), std::logic_error);
    EXPECT_FALSE(fs::exists(dir / "table"));
    EXPECT_EQ(testing::FileNamesIn(dir.Path()), std::set<std::string>{});
}

// A name given while a flush of its folder is under way came too late for
// that flush: it is answered only by a flush that began after it.  The
// names given meanwhile share that one flush.  Here the first flush fails
// and the next succeeds, so a name answered by the first would fail.
TEST(FolderFlushes, ANameGivenDuringAFlushIsAnsweredByALaterFlushSharedWithTheOthers) {
    TempDir dir;
    HeldFlushes held;
    std::atomic<int> flushes = 0;
    const auto holdFirst = held.Seam([&](const fs::path&) { return flushes == 1; }, EIO);
    FileRules rules;
    rules.beforeFlush = [&](const fs::path& path) {
        ++flushes;
        return holdFirst(path);
    };
    FolderFlushes folders;
    bool firstFlushed = true;
    FileError firstError;
    std::thread first([&] { firstFlushed = folders.Flush(dir.Path(), firstError, rules, nullptr); });
    ASSERT_TRUE(held.WaitForHeld(1));
    // Five names given while the first flush is under way.
    constexpr int kLate = 5;
    std::vector<long> answering;
    for (int k = 0; k < kLate; ++k) answering.push_back(folders.Ask(dir.Path()));
    held.LetGo();
    first.join();
    EXPECT_FALSE(firstFlushed);
    EXPECT_EQ(firstError.number, EIO);
    std::vector<std::thread> late;
    std::vector<int> lateFlushed(kLate, 0);
    for (int k = 0; k < kLate; ++k)
        late.emplace_back([&, k] {
            FileError error;
            lateFlushed[static_cast<std::size_t>(k)] =
                folders.Await(dir.Path(), answering[static_cast<std::size_t>(k)], error, rules,
                              nullptr);
        });
    for (std::thread& thread : late) thread.join();
    EXPECT_EQ(lateFlushed, std::vector<int>(kLate, 1));
    EXPECT_EQ(flushes, 2);
}

// A program fault inside a folder's flush ends that save with the fault,
// and leaves no flush marked as under way and no name waiting for it: a
// name given there later is answered by a flush of its own, and so is one
// that waited for the flush that faulted (woken by the fault), not kept
// waiting for ever.
TEST(FolderFlushes, AFaultInsideAFlushKeepsNoLaterNameWaiting) {
    for (const bool waitsForTheFault : {false, true}) {
        SCOPED_TRACE(waitsForTheFault ? "a name waiting for the flush" : "a name given later");
        TempDir dir;
        // Shared with the later name's thread, which a wrong wait would hold
        // for ever: the test then leaves it behind, failed, instead of
        // joining it.
        struct Shared {
            std::atomic<int> flushes = 0;
            HeldFlushes held;
            FolderFlushes folders;
            FileRules rules;
            std::atomic<bool> laterEnded = false;
            std::atomic<bool> laterFlushed = false;
        };
        const auto shared = std::make_shared<Shared>();
        // The first flush faults, once let go when a name is to wait for it.
        const auto hold = shared->held.Seam([](const fs::path&) { return true; });
        shared->rules.beforeFlush = [shared = shared.get(), hold,
                                     waitsForTheFault](const fs::path& path) -> int {
            if (++shared->flushes != 1) return 0;
            if (waitsForTheFault) hold(path);
            throw std::logic_error("a fault");
        };
        std::atomic<bool> firstThrew = false;
        std::thread first([&, folder = dir.Path()] {
            FileError error;
            try {
                shared->folders.Flush(folder, error, shared->rules, nullptr);
            } catch (const std::logic_error&) {
                firstThrew = true;
            }
        });
        if (waitsForTheFault) {
            EXPECT_TRUE(shared->held.WaitForHeld(1));
        } else {
            first.join();
        }
        std::thread later([shared, folder = dir.Path()] {
            FileError laterError;
            shared->laterFlushed =
                shared->folders.Flush(folder, laterError, shared->rules, nullptr);
            shared->laterEnded = true;
        });
        if (waitsForTheFault) {
            EXPECT_TRUE(
                testing::WaitUntil([&] { return shared->folders.WaitingForAFlush() == 1; }));
            shared->held.LetGo();
            first.join();
        }
        EXPECT_TRUE(firstThrew);
        const bool ended = testing::WaitUntil([&] { return shared->laterEnded.load(); });
        EXPECT_TRUE(ended);
        if (ended)
            later.join();
        else
            later.detach();
        EXPECT_TRUE(shared->laterFlushed);
        EXPECT_EQ(shared->flushes, 2);
    }
}

// A folder flush the file system does not offer (EINVAL or ENOTSUP, as some
// network and FUSE file systems answer) is no failure on the path every run
// takes either, where the files saved together share their folder's
// flushes: every save ends saved.
TEST(FolderFlushes, AFolderFlushTheFileSystemDoesNotOfferIsNoFailureWhenShared) {
    for (const int answer : {EINVAL, ENOTSUP}) {
        SCOPED_TRACE(answer);
        TempDir dir;
        std::atomic<int> folderFlushes = 0;
        FileSaver saver;
        const FileRules rules = SharedFolderRules(saver, dir.Path(), [&](const fs::path&) {
            ++folderFlushes;
            return answer;
        });
        constexpr int kFiles = 3;
        const std::vector<Ticket> saves = SaveFiles(saver, dir.Path(), kFiles, rules);
        saver.WaitForAll();
        for (const Ticket& save : saves) {
            EXPECT_TRUE(save->Saved()) << save->Error().Reason();
            EXPECT_EQ(save->Error().number, 0);
        }
        EXPECT_GE(folderFlushes, 1);
        for (int k = 0; k < kFiles; ++k)
            EXPECT_EQ(ReadFile(NumberedFile(dir.Path(), k)), "text\r\n");
    }
}

// Files saved together in one folder take fewer folder flushes than there
// are files: the names given while a flush is under way share the next.
TEST(FolderFlushes, FilesSavedTogetherTakeFewerFolderFlushesThanThereAreFiles) {
    TempDir dir;
    HeldFlushes held;
    std::atomic<int> folderFlushes = 0;
    const auto holdFirst =
        held.Seam([&](const fs::path&) { return folderFlushes == 1; });
    FileSaver saver;
    const FileRules rules = SharedFolderRules(saver, dir.Path(), [&](const fs::path& path) {
        ++folderFlushes;
        return holdFirst(path);
    });
    constexpr int kFiles = 8;
    const std::vector<Ticket> saves = SaveFiles(saver, dir.Path(), kFiles, rules);
    ASSERT_TRUE(held.WaitForHeld(1));
    // Every file has its name while the first folder flush is held (the
    // fresh files stand beside the names from the start: the names
    // themselves are asked).
    EXPECT_TRUE(testing::WaitUntil([&] {
        for (int k = 0; k < kFiles; ++k)
            if (WhatTheNameHolds(NumberedFile(dir.Path(), k)).kind != NameHolds::Kind::kRegularFile)
                return false;
        return true;
    }));
    held.LetGo();
    saver.WaitForAll();
    for (const Ticket& save : saves) EXPECT_TRUE(save->Saved());
    EXPECT_LT(folderFlushes, kFiles);
    EXPECT_GE(folderFlushes, 2);
}

}  // namespace
}  // namespace talmiro
