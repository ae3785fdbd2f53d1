#include "common/report_file.h"

#include <gtest/gtest.h>

#include "common/input_items.h"
#include "common/internal_error.h"
#include "common/run_state.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

using testing::ReadFile;
using testing::TempDir;

TEST(ReportFile, CreatedAnewThenAppendedWithCrLfLines) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    testing::WriteFile(dir / kReportFileName, "an earlier run's report\r\n");
    ASSERT_TRUE(CreateReport(*run, {"", "     first"}));
    ASSERT_TRUE(AppendToReport(*run, {"second"}));
    ASSERT_TRUE(AppendAttentionBlock(*run, {"     Regarding x molecule ...", "     stop."}));
    EXPECT_EQ(
        ReadFile(dir / kReportFileName),
        "\r\n     first\r\nsecond\r\n"
        "\r\n     A T T E N T I O N !\r\n\r\n     Regarding x molecule ...\r\n     stop.\r\n");
}

TEST(ReportFile, AFailedWriteIsReportedAsFailed) {
    TempDir dir;
    auto run = testing::MakeRun(dir / "no-such-directory");
    EXPECT_FALSE(CreateReport(*run, {"x"}));
    EXPECT_FALSE(AppendToReport(*run, {"x"}));
}

// The results window shows the report item by item: leading blanks go, a
// comma or a "/" splits nothing but the comma does.
TEST(ReportFile, ReadBackItemByItem) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    ASSERT_TRUE(CreateReport(
        *run, {"     The program saved the numbers of atoms/bonds, by type", "", "     end"}));
    std::vector<std::string> items;
    ASSERT_TRUE(ReadAllItems(dir / kReportFileName, items));
    EXPECT_EQ(items, (std::vector<std::string>{"The program saved the numbers of atoms/bonds",
                                               "by type", "", "end"}));
}

TEST(ReportFile, AProgramFaultInAGuardedStepBecomesAnInternalErrorBlock) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    ASSERT_TRUE(CreateReport(*run, {"header"}));
    EXPECT_TRUE(RunGuarded(*run, [] {}));
    EXPECT_FALSE(
        RunGuarded(*run, [] { throw InternalError("T(4) lies outside its bounds (0..3)"); }));
    EXPECT_EQ(testing::ReadCrLfLines(dir / kReportFileName),
              (std::vector<std::string>{"header", "", "     A T T E N T I O N !", "",
                                        "     Internal error: T(4) lies outside its bounds (0..3)",
                                        "     The run was stopped. Please report this fault with "
                                        "the report and the input files."}));
}

// The first failed write is kept, naming the folder and the reason, for the
// results window; later failures do not replace it.
TEST(ReportFile, TheFirstFailedWriteIsKeptForTheResultsWindow) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    ASSERT_TRUE(CreateReport(*run, {"header"}));
    EXPECT_TRUE(run->ReportWriteFailure.empty());
    std::filesystem::remove(dir / kReportFileName);
    std::filesystem::create_directory(dir / kReportFileName);
    EXPECT_FALSE(AppendAttentionBlock(*run, {"     stop."}));
    const std::string expected = "The report rezultat.rez could not be written in the folder " +
                                 std::filesystem::absolute(dir.Path()).string() +
                                 ": Is a directory.";
    EXPECT_EQ(run->ReportWriteFailure, expected);
    run->Directory = dir / "gone";
    EXPECT_FALSE(AppendToReport(*run, {"x"}));
    EXPECT_EQ(run->ReportWriteFailure, expected);
}

}  // namespace
}  // namespace talmiro
