// Whole headless runs of a copy of the esol example in which a file the run
// opens is under a lease (an NFS server's delegation, a file server's
// oplock), held by another process that gives it up as soon as it is asked:
// the run waits for it, as an opening that blocks would, and completes as a
// run without the lease does.  A holder that keeps its lease is waited for
// by the run's own clock, the window getting its events at every try, until
// the system would break the lease; the file is then left as it is.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "common/progress_surface.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "disk/regular_file.h"
#include "shell/run_parameters.h"
#include "support/example_outputs.h"
#include "support/report_lines.h"
#include "support/stepped_clock.h"
#include "support/test_files.h"
#include "support/whole_run.h"

namespace talmiro {
namespace {

using testing::LeaseHolder;
using testing::SteppedClock;

using testing::kNoOptions;
using testing::LeaseBreakTime;
using testing::SecondPerHandOver;

// A run on the copy in dir whose window is `window`, stepping `clock`.
std::unique_ptr<Run> SteppedRun(const testing::TempDir& dir, SteppedClock& clock,
                                SecondPerHandOver& window) {
    auto run = testing::MakeRun(dir.Path());
    run->Monotonic = &clock;
    run->Progress = &window;
    return run;
}

TEST(LeasedFiles, ARunWaitsForALeaseToBeGivenUpAndCompletes) {
    struct Case {
        const char* file;
        LeaseHolder::Kind lease;  // a read lease conflicts with writing only
    };
    for (const Case& c : {Case{"Benzene.out", LeaseHolder::Kind::kWrite},
                          Case{kReportFileName, LeaseHolder::Kind::kRead},
                          Case{"esolAwho.des", LeaseHolder::Kind::kRead}}) {
        SCOPED_TRACE(c.file);
        const auto dir = testing::TempDir::CopyOf(testing::EsolExampleDir());
        // The report and the descriptor file of an earlier run are there.
        auto earlier = testing::MakeRun(dir->Path());
        ASSERT_TRUE(testing::RunWhole(*earlier, "esolA", kNoOptions));
        const std::string earlierReport = testing::ReadFile(*dir / kReportFileName);
        earlier.reset();  // its report is open for writing, which no lease allows

        const LeaseHolder holder(*dir / c.file, c.lease, true);
        if (!holder.Held()) GTEST_SKIP() << "the system takes no lease here";
        auto run = testing::MakeRun(dir->Path());
        ASSERT_TRUE(testing::RunWhole(*run, "esolA", kNoOptions));
        EXPECT_NE(run->StopFlag, 1);
        EXPECT_EQ(run->ReportWriteFailure, "");
        EXPECT_EQ(testing::ReadFile(*dir / kReportFileName), earlierReport);
    }
}

// A QSPR table whose holder keeps a write lease (the only lease a read
// conflicts with) is tried once a second of the run's clock, the window
// getting its events before every try, from the first refusal until the
// lease-break time and a second more have passed: then the table is refused
// as a file that cannot be read, and nothing is computed.
TEST(LeasedFiles, ATableHeldForEverIsWaitedForByTheRunsClockThenRefused) {
    const std::chrono::seconds leaseBreak = LeaseBreakTime();
    if (leaseBreak < std::chrono::seconds{5}) GTEST_SKIP() << "the system breaks leases at once";
    const auto dir = testing::TempDir::CopyOf(testing::EsolExampleDir());
    SteppedClock clock;
    SecondPerHandOver window(clock);
    auto run = SteppedRun(*dir, clock, window);
    {
        const LeaseHolder holder(*dir / "esolA", LeaseHolder::Kind::kWrite, false);
        if (!holder.Held()) GTEST_SKIP() << "the system takes no lease here";
        EXPECT_FALSE(testing::RunWhole(*run, "esolA", kNoOptions));
    }
    // Nothing hands over before the table is read (the report is made
    // first, unleased), so every hand-over is one of the wait's: before the
    // tries at 0, 1, ..., lease-break time + 1 s of the run's clock after
    // the first refusal, and none once the clock has passed that.
    EXPECT_EQ(window.handOvers, leaseBreak.count() + 2);
    EXPECT_EQ(clock.Elapsed(), leaseBreak + std::chrono::seconds{2});
    std::vector<std::string> expected = testing::ReportHeader("esolA");
    const std::vector<std::string> refusal =
        testing::AttentionBlock({"     The QSPR table esolA cannot be analyzed:",
                                 "     the file cannot be read: Another program holds the file."});
    expected.insert(expected.end(), refusal.begin(), refusal.end());
    EXPECT_EQ(testing::ReadCrLfLines(*dir / kReportFileName), expected);
    EXPECT_EQ(testing::ReadFile(*dir / "esolA"),
              testing::ReadFile(testing::EsolExampleDir() / "esolA"));
}

// An earlier run's descriptor file whose holder keeps a read lease (writing
// conflicts with it) is not replaced: the probe of the file as its
// successor is made waits for it as every opening of the run does, by the
// run's clock and handing over at every try, and then fails; the report
// says why that file was not saved, and the rest of the run is as without
// the lease.  A file's successor is made on the run's own thread, where the
// wait hands over.
TEST(LeasedFiles, AnEarlierDescriptorFileHeldForEverIsWaitedForThenKept) {
    const std::chrono::seconds leaseBreak = LeaseBreakTime();
    if (leaseBreak < std::chrono::seconds{5}) GTEST_SKIP() << "the system breaks leases at once";
    const auto dir = testing::TempDir::CopyOf(testing::EsolExampleDir());
    auto earlier = testing::MakeRun(dir->Path());
    ASSERT_TRUE(testing::RunWhole(*earlier, "esolA", kNoOptions));
    earlier.reset();  // nothing of it stays open for the holder to inherit

    // With the clock stepped by the hand-overs alone, a run hands over as
    // often as another on the same files: the waits for the descriptor file
    // threads hand over only when the clock has moved since they began.
    const auto wholeRun = [&dir](long& handOvers) {
        SteppedClock clock;
        SecondPerHandOver window(clock);
        auto run = SteppedRun(*dir, clock, window);
        EXPECT_TRUE(testing::RunWhole(*run, "esolA", kNoOptions));
        EXPECT_NE(run->StopFlag, 1);
        EXPECT_EQ(run->ReportWriteFailure, "");
        handOvers = window.handOvers;
        return testing::ReadCrLfLines(*dir / kReportFileName);
    };
    long unleasedHandOvers = 0;
    const std::vector<std::string> unleased = wholeRun(unleasedHandOvers);
    ASSERT_TRUE(testing::EndsWithClosingRemark(unleased));

    const std::filesystem::path kept = *dir / "esolAnfr.des";
    const std::string keptText = testing::ReadFile(kept);
    const FileIdentity keptFile = WhatTheNameHolds(kept).file;
    long leasedHandOvers = 0;
    std::vector<std::string> leased;
    {
        const LeaseHolder holder(kept, LeaseHolder::Kind::kRead, false);
        if (!holder.Held()) GTEST_SKIP() << "the system takes no lease here";
        leased = wholeRun(leasedHandOvers);
    }
    // The probe's wait, as the table's: a hand-over before each try at 0,
    // 1, ..., lease-break time + 1 s of the run's clock.
    EXPECT_EQ(leasedHandOvers - unleasedHandOvers, leaseBreak.count() + 2);

    // The report says instead of the file's note why it was not saved: a
    // lease still held.
    const std::vector<std::string> savedNote = {
        "", "     The program saved number of fragments for all identified",
        "     molecular fragments.", "     See esolAnfr.des file."};
    const auto note =
        std::search(unleased.begin(), unleased.end(), savedNote.begin(), savedNote.end());
    ASSERT_NE(note, unleased.end());
    std::vector<std::string> expected(unleased.begin(), note);
    expected.push_back("");
    expected.push_back(
        "     The program could not save esolAnfr.des: Another program holds the file.");
    expected.insert(expected.end(), note + static_cast<std::ptrdiff_t>(savedNote.size()),
                    unleased.end());
    EXPECT_EQ(leased, expected);
    EXPECT_TRUE(HoldsFile(kept, keptFile));
    EXPECT_EQ(testing::ReadFile(kept), keptText);
}

}  // namespace
}  // namespace talmiro
