// Whole headless runs of a copy of the esol example in which a name the run
// writes holds a FIFO, before the run or from a step on.  No run waits on a
// FIFO: it ends, and the file that could not be written is named as such.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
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

namespace fs = std::filesystem;
using testing::kClosingRemark;
using testing::LastLines;
using testing::ReportHeader;

using testing::kNoOptions;

class FifoNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testing::TempDir::CopyOf(testing::EsolExampleDir());
        run_ = testing::MakeRun(dir_->Path());
    }

    fs::path Path(const std::string& name) const { return *dir_ / name; }

    void MakeFifo(const std::string& name) { ASSERT_EQ(mkfifo(Path(name).c_str(), 0600), 0); }

    bool Run() { return testing::RunWhole(*run_, "esolA", kNoOptions); }

    std::unique_ptr<testing::TempDir> dir_;
    std::unique_ptr<talmiro::Run> run_;
};

// A FIFO named like the report before the run: the run cannot start, and
// says why, with the report's header among the lines it keeps.
TEST_F(FifoNamesTest, AReportThatIsAFifoBeforeTheRunStopsItAtOnce) {
    MakeFifo(kReportFileName);
    EXPECT_FALSE(Run());
    EXPECT_EQ(
        run_->ReportWriteFailure,
        testing::ReportNotWritten(dir_->Path(), "Not a regular file") + " Nothing was computed.");
    const std::vector<std::string> header = ReportHeader("esolA");
    const std::vector<std::string>& kept = run_->UnwrittenReport.lines;
    ASSERT_GE(kept.size(), header.size());
    EXPECT_EQ(std::vector<std::string>(kept.begin(),
                                       kept.begin() + static_cast<std::ptrdiff_t>(header.size())),
              header);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(Path(kReportFileName))));
}

// The report's name made a FIFO as the fragment ranking begins: the FIFO
// is another file, which gets nothing and is never waited on; the run goes
// to its end on its own report, which holds every block, as the report of
// a run without the FIFO does.
TEST_F(FifoNamesTest, AFifoPutAtTheReportsNameMidRunGetsNothingAndTheReportStaysWhole) {
    testing::ChangeAt observer(*run_, {"RankFragmentsAndReport"}, [this] {
        fs::remove(Path(kReportFileName));
        MakeFifo(kReportFileName);
    });
    ASSERT_TRUE(Run());
    ASSERT_TRUE(observer.Changed());
    EXPECT_NE(run_->StopFlag, 1);
    EXPECT_EQ(run_->ReportWriteFailure, "");
    EXPECT_TRUE(run_->UnwrittenReport.Empty());
    std::string own;
    ASSERT_TRUE(ReadOwnReport(*run_, own));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(Path(kReportFileName))));

    const auto plainDir = testing::TempDir::CopyOf(testing::EsolExampleDir());
    auto plainRun = testing::MakeRun(plainDir->Path());
    ASSERT_TRUE(testing::RunWhole(*plainRun, "esolA", kNoOptions));
    EXPECT_EQ(own, testing::ReadFile(*plainDir / kReportFileName));
}

// A FIFO named like the shape coordinate file: the run goes to its end, the
// report says once that the file could not be written and does not name it
// as saved, and every descriptor file is the one a run without the FIFO
// writes.
TEST_F(FifoNamesTest, AShapeCoordinateFileThatIsAFifoLeavesTheDescriptorsComplete) {
    const std::string shapeFile = "esolASHP.des";
    MakeFifo(shapeFile);
    ASSERT_TRUE(Run());
    EXPECT_NE(run_->StopFlag, 1);
    EXPECT_EQ(run_->ReportWriteFailure, "");
    const std::vector<std::string> report = testing::ReadCrLfLines(Path(kReportFileName));
    EXPECT_EQ(std::count(report.begin(), report.end(),
                         "     The program could not write " + shapeFile + ": Not a regular file."),
              1);
    EXPECT_EQ(LastLines(report, kClosingRemark.size()), kClosingRemark);
    for (const std::string& line : report)
        EXPECT_EQ(line.find("See " + shapeFile), std::string::npos) << line;
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(Path(shapeFile))));

    const auto plainDir = testing::TempDir::CopyOf(testing::EsolExampleDir());
    auto plainRun = testing::MakeRun(plainDir->Path());
    ASSERT_TRUE(testing::RunWhole(*plainRun, "esolA", kNoOptions));
    long compared = 0;
    for (const std::string& name : testing::FileNamesIn(plainDir->Path())) {
        if (name == shapeFile || fs::path(name).extension() != ".des") continue;
        SCOPED_TRACE(name);
        ++compared;
        EXPECT_EQ(testing::ReadFile(Path(name)), testing::ReadFile(*plainDir / name));
    }
    EXPECT_GE(compared, 5);
}

}  // namespace
}  // namespace talmiro
