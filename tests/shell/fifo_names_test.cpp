// Whole headless runs of a copy of the esol example in which a name the run
// writes holds a FIFO, before the run or from a step on.  No run waits on a
// FIFO: it ends, and the file that could not be written is named as such.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/report_file.h"
#include "common/run_state.h"
#include "common/step_observer.h"
#include "shell/pipeline.h"
#include "shell/qspr_table.h"
#include "shell/run_parameters.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;

// The last lines of every report of a run that went to its end.
const std::vector<std::string> kClosingRemark = {
    "     Also you may calculate by hand other descriptors and then may save",
    "     these descriptors as other descriptor table. See program documentation.", ""};

// The last lines of lines, as many as the closing remark has.
std::vector<std::string> LastLines(const std::vector<std::string>& lines) {
    if (lines.size() < kClosingRemark.size()) return lines;
    return std::vector<std::string>(lines.end() - static_cast<long>(kClosingRemark.size()),
                                    lines.end());
}

// Makes the change once, as the pipeline step named begins.
class ChangeAtStep : public StepObserver {
public:
    ChangeAtStep(std::string_view step, std::function<void()> change)
        : step_(step), change_(std::move(change)) {}
    void StepCalled(std::string_view, long) override {}
    void PipelineStepBegins(std::string_view step) override {
        if (step != step_ || changed_) return;
        changed_ = true;
        change_();
    }
    bool Changed() const { return changed_; }

private:
    std::string_view step_;
    std::function<void()> change_;
    bool changed_ = false;
};

class FifoNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testing::TempDir::CopyOf(fs::path(TALMIRO_EXAMPLES_DIR) / "esol");
        run_ = testing::MakeRun(dir_->Path());
        run_->TableFileName = "esolA";
    }

    fs::path Path(const std::string& name) const { return *dir_ / name; }

    void MakeFifo(const std::string& name) {
        ASSERT_EQ(mkfifo(Path(name).c_str(), 0600), 0);
    }

    // The table window's OK; then, when the run starts, the options
    // window's OK and the pipeline.
    bool Run() {
        if (!StartRun(*run_)) return false;
        StoreOptions(*run_, OptionsInput{{false, false, false, false, false}, " 1.8", " 6.2"});
        RunPipeline(*run_);
        return true;
    }

    std::string ReportFailure(const std::string& reason) const {
        return "The report rezultat.rez could not be written in the folder " +
               fs::absolute(dir_->Path()).string() + ": " + reason + ".";
    }

    std::unique_ptr<testing::TempDir> dir_;
    std::unique_ptr<talmiro::Run> run_;
};

// A FIFO named like the report before the run: the run cannot start, and
// says why, with the report's header among the lines it keeps.
TEST_F(FifoNamesTest, AReportThatIsAFifoBeforeTheRunStopsItAtOnce) {
    MakeFifo(kReportFileName);
    EXPECT_FALSE(Run());
    EXPECT_EQ(run_->ReportWriteFailure, ReportFailure("Not a regular file") +
                                            " Nothing was computed.");
    ASSERT_FALSE(run_->UnwrittenReport.lines.empty());
    EXPECT_EQ(run_->UnwrittenReport.lines[1], "     Program ZUDOVOZu");
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(Path(kReportFileName))));
}

// The report made a FIFO as the fragment ranking begins: the run goes to
// its end, every block from then on is kept, the closing remark last, and
// the failure is named.
TEST_F(FifoNamesTest, AReportMadeAFifoMidRunKeepsTheRestOfTheRunsBlocks) {
    ChangeAtStep observer("RankFragmentsAndReport", [this] {
        fs::remove(Path(kReportFileName));
        MakeFifo(kReportFileName);
    });
    run_->Observer = &observer;
    ASSERT_TRUE(Run());
    ASSERT_TRUE(observer.Changed());
    EXPECT_NE(run_->StopFlag, 1);
    EXPECT_EQ(run_->ReportWriteFailure, ReportFailure("Not a regular file"));
    ASSERT_FALSE(run_->UnwrittenReport.lines.empty());
    EXPECT_EQ(LastLines(run_->UnwrittenReport.lines), kClosingRemark);
    EXPECT_EQ(run_->UnwrittenReport.droppedLines, 0);
    std::vector<std::string> items;
    EXPECT_FALSE(ReadReportItems(*run_, items));
    EXPECT_EQ(LastLines(items),
              (std::vector<std::string>{
                  "Also you may calculate by hand other descriptors and then may save",
                  "these descriptors as other descriptor table. See program documentation.", ""}));
    EXPECT_FALSE(WriteUnwrittenReportLines(*run_));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(Path(kReportFileName))));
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
                         "     The program could not write " + shapeFile + "."),
              1);
    EXPECT_EQ(LastLines(report), kClosingRemark);
    for (const std::string& line : report)
        EXPECT_EQ(line.find("See " + shapeFile), std::string::npos) << line;
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(Path(shapeFile))));

    const auto plainDir = testing::TempDir::CopyOf(fs::path(TALMIRO_EXAMPLES_DIR) / "esol");
    auto plainRun = testing::MakeRun(plainDir->Path());
    plainRun->TableFileName = "esolA";
    ASSERT_TRUE(StartRun(*plainRun));
    StoreOptions(*plainRun, OptionsInput{{false, false, false, false, false}, " 1.8", " 6.2"});
    RunPipeline(*plainRun);
    long compared = 0;
    for (const std::string& name : testing::FileNamesIn(plainDir->Path())) {
        if (name == shapeFile || name.size() < 4 || name.substr(name.size() - 4) != ".des")
            continue;
        SCOPED_TRACE(name);
        ++compared;
        EXPECT_EQ(testing::ReadFile(Path(name)), testing::ReadFile(*plainDir / name));
    }
    EXPECT_GE(compared, 5);
}

}  // namespace
}  // namespace talmiro
