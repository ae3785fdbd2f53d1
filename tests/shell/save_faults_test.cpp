// A program fault inside a save of a whole run (a flush seam that throws,
// standing for memory exhausted or a bug there) is told once: one
// internal-error block where the first note that awaits the save stands,
// however many notes await it.  Whole headless runs of a copy of the esol
// example, whose similarity table esolASIM.des three notes await (the
// files that cut names, the table's own note, the "In addition" block).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/report_file.h"
#include "common/run_state.h"
#include "support/example_outputs.h"
#include "support/test_files.h"
#include "support/whole_run.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;
using testing::kNoOptions;
using testing::ReadCrLfLines;

// The report of a whole run of esolA in a copy of the example, with the
// flush seam given.
std::vector<std::string> ReportOfARun(std::function<int(const fs::path&)> beforeFlush,
                                      std::unique_ptr<testing::TempDir>& dir) {
    dir = testing::TempDir::CopyOf(testing::EsolExampleDir());
    auto run = testing::MakeRun(dir->Path());
    run->BeforeFlush = std::move(beforeFlush);
    if (!testing::RunWhole(*run, "esolA", kNoOptions)) return {};
    return ReadCrLfLines(*dir / kReportFileName);
}

TEST(SaveFaults, AFaultInASaveThatThreeNotesAwaitIsOneBlockWhereTheFirstStands) {
    std::unique_ptr<testing::TempDir> plainDir;
    const std::vector<std::string> plain =
        ReportOfARun([](const fs::path&) { return 0; }, plainDir);
    std::unique_ptr<testing::TempDir> dir;
    const std::vector<std::string> report = ReportOfARun(
        [](const fs::path& path) -> int {
            if (path.filename().string().starts_with("esolASIM.des.new-"))
                throw std::runtime_error("injected fault in a flush");
            return 0;
        },
        dir);
    ASSERT_FALSE(plain.empty());
    ASSERT_FALSE(report.empty());

    EXPECT_EQ(std::count(report.begin(), report.end(), "     A T T E N T I O N !"), 1);
    EXPECT_EQ(std::count_if(report.begin(), report.end(),
                            [](const std::string& line) {
                                return line.find("Internal error") != std::string::npos;
                            }),
              1);
    const auto fault =
        std::find(report.begin(), report.end(), "     Internal error: injected fault in a flush");
    ASSERT_NE(fault, report.end());
    ASSERT_GE(fault - report.begin(), 3);
    // The block begins where the table's notes stood in the run without the
    // fault, right before its "In addition" block: every line before it is
    // as that run wrote it.
    const auto at = static_cast<std::size_t>(fault - report.begin()) - 3;
    ASSERT_LT(at + 1, plain.size());
    EXPECT_EQ(plain[at + 1], "In addition");
    EXPECT_EQ(std::vector<std::string>(report.begin(), report.begin() + static_cast<long>(at)),
              std::vector<std::string>(plain.begin(), plain.begin() + static_cast<long>(at)));
    // Whatever follows it (the notes the run still writes once the fault
    // stopped its step, which may be none: the step's later files are then
    // not noted) stands as the run without the fault wrote it and in its
    // order; nothing more of the table, and no save told as failed for no
    // reason.
    auto next = plain.begin() + static_cast<long>(at);
    for (auto line = fault + 2; line != report.end(); ++line) {
        SCOPED_TRACE(*line);
        EXPECT_EQ(line->find("SIM.des"), std::string::npos);
        EXPECT_EQ(line->find("In addition"), std::string::npos);
        EXPECT_EQ(line->find("could not save"), std::string::npos);
        EXPECT_EQ(line->find("gave no reason"), std::string::npos);
        next = std::find(next, plain.end(), *line);
        ASSERT_NE(next, plain.end());
        ++next;
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(*dir / "esolASIM.des")));
}

}  // namespace
}  // namespace talmiro
