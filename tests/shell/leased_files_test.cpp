// Whole headless runs of a copy of the esol example in which a file the run
// opens is under a lease (an NFS server's delegation, a file server's
// oplock), held by another process that gives it up as soon as it is asked:
// the run waits for it, as an opening that blocks would, and completes as a
// run without the lease does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/report_file.h"
#include "common/run_state.h"
#include "shell/run_parameters.h"
#include "support/example_outputs.h"
#include "support/report_lines.h"
#include "support/test_files.h"
#include "support/whole_run.h"

namespace talmiro {
namespace {

using testing::LeaseHolder;

using testing::kNoOptions;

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

}  // namespace
}  // namespace talmiro
