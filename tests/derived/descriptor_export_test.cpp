#include "derived/descriptor_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/report_file.h"
#include "common/run_state.h"
#include "derived/descriptor_rounding.h"
#include "shell/pipeline.h"
#include "shell/qspr_table.h"
#include "shell/run_parameters.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;
using testing::ReadCrLfLines;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// The cells of every line of a descriptor table file: each cell is followed
// by a TAB and each line by CR LF, so a line "a\tb\t" gives {"a", "b"}.
std::vector<std::vector<std::string>> DesCells(const fs::path& path) {
    std::vector<std::vector<std::string>> lines;
    for (const std::string& line : ReadCrLfLines(path)) {
        std::vector<std::string> cells;
        std::size_t start = 0;
        while (start < line.size()) {
            const std::size_t tab = line.find('\t', start);
            if (tab == std::string::npos) {
                cells.push_back("<no TAB after: " + line.substr(start) + ">");
                break;
            }
            cells.push_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        lines.push_back(cells);
    }
    return lines;
}

const std::vector<std::string> kWhoNote = {
    "", "               The program saved the values of (weighted) WM descriptors.",
    "               See alkanwho.des file."};
const std::vector<std::string> kDonNote = {
    "", "     The program saved the values of distances descriptors.",
    "     See alkandon.des file."};
const std::vector<std::string> kGrdNote = {
    "", "     The program saved the values of 3D descriptors.", "     See alkangrd.des file."};
const std::vector<std::string> kClosingRemark = {
    "", "", "     Also you may calculate by hand other descriptors and then may save",
    "     these descriptors as other descriptor table. See program documentation.", ""};

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> blocks) {
    std::vector<std::string> all;
    for (const auto& block : blocks) all.insert(all.end(), block.begin(), block.end());
    return all;
}

// Table "alkanes17", two calibration molecules and one prediction molecule,
// the descriptor and pair-class tables set up as the run leaves them.
class SaveDescriptorTablesTest : public ::testing::Test {
protected:
    SaveDescriptorTablesTest() {
        talmiro::Run& run = *run_;
        run.TableFileName = "alkanes17";
        run.CalibrationCount = 2;
        run.PredictionCount = 1;
        run.TableTokens(0, 1) = "logP";
        const char* families = "MPARF";
        for (long j = 1; j <= kLastWmDescriptorColumn; ++j)
            run.DescriptorTable(0, j) = "d" + std::to_string(j % 100);
        for (long j = kFirstGridColumn; j <= kLastGridColumn; ++j)
            run.DescriptorTable(0, j) = std::string(1, families[(j - kFirstGridColumn) / 125]) +
                                        std::to_string((j - kFirstGridColumn) % 125 + 1);
        run.DescriptorTable(0, kPropertyColumn) = "logP";
        run.PairClassDistanceTable.Dimension(3, kPairClassLastColumn);
        run.PairClassDistanceTable.Fill(1, 3, 1, kPairClassLastColumn, Cell(0));
        for (long j = 1; j <= kPairClassLastColumn; ++j)
            run.PairClassDistanceTable(0, j) = "p" + std::to_string(j);
        const char* names[] = {"", "methane", "ethane", "propane"};
        for (long r = 1; r <= 3; ++r) {
            run.DescriptorTable(r, 0) = names[r];
            run.PairClassDistanceTable(r, 0) = names[r];
        }
        run.DescriptorTable(1, kPropertyColumn) = "1.5";
        run.DescriptorTable(2, kPropertyColumn) = "2.5";
        run.DescriptorTable(2, 1) = 16.04246;
        run.DescriptorTable(3, 470) = -1.23456;
        run.DescriptorTable(1, 475) = 0.1234567;    // the grid keeps six decimals
        run.DescriptorTable(3, 1099) = -0.0000015;  // Round6 takes halves upward
        run.PairClassDistanceTable(2, 2) = 1.09;
        run.PairClassDistanceTable(3, 275) = 2.51234;
        run.LastDescriptorColumn = kLastUnusedColumn;
    }

    std::vector<std::string> Report() const { return ReadCrLfLines(dir_ / kReportFileName); }

    TempDir dir_;
    std::unique_ptr<talmiro::Run> run_ = testing::MakeRun(dir_.Path());
};

TEST_F(SaveDescriptorTablesTest, WithoutTheGridTheWholeMoleculeAndDistanceTablesAndTheirNotes) {
    WriteFile(dir_ / "alkangrd.des", "an earlier run's grid");
    ScreenDescriptors(*run_);
    SaveDescriptorTables(*run_);

    EXPECT_EQ(Report(), Joined({kWhoNote, kDonNote, kClosingRemark}));
    EXPECT_EQ(ReadFile(dir_ / "alkangrd.des"), "an earlier run's grid");  // not written, kept

    const auto who = DesCells(dir_ / "alkanwho.des");
    ASSERT_EQ(who.size(), 4u);
    for (const auto& line : who) EXPECT_EQ(line.size(), 471u);
    EXPECT_EQ(who[0][0], "Cases");
    EXPECT_EQ(who[0][1], "d1");
    EXPECT_EQ(who[0][470], "d70");
    EXPECT_EQ(who[2][0], "ethane");
    EXPECT_EQ(who[2][1], " 16.0425");
    EXPECT_EQ(who[1][1], " 0.0001");
    EXPECT_EQ(who[3][470], "-1.2346");

    const auto don = DesCells(dir_ / "alkandon.des");
    ASSERT_EQ(don.size(), 4u);
    for (const auto& line : don) EXPECT_EQ(line.size(), 276u);
    EXPECT_EQ(don[0][0], "Cases");
    EXPECT_EQ(don[0][275], "p275");
    EXPECT_EQ(don[3][0], "propane");
    EXPECT_EQ(don[1][1], " 0.0001");
    EXPECT_EQ(don[2][2], " 1.09");
    EXPECT_EQ(don[3][275], " 2.5123");
}

TEST_F(SaveDescriptorTablesTest, WithTheGridAlsoTheGridTableWithSixDecimals) {
    run_->LastDescriptorColumn = kLastGridColumn;
    ScreenDescriptors(*run_);
    // The grid passes would have written these: the rounding left them at
    // four decimals, the file rounds again to six.
    run_->DescriptorTable(1, 476) = 0.1234567;
    run_->DescriptorTable(3, 1099) = -0.0000015;
    SaveDescriptorTables(*run_);

    EXPECT_EQ(Report(), Joined({kWhoNote, kDonNote, kGrdNote, kClosingRemark}));
    const auto grd = DesCells(dir_ / "alkangrd.des");
    ASSERT_EQ(grd.size(), 4u);
    for (const auto& line : grd) EXPECT_EQ(line.size(), 626u);
    const std::vector<std::string> header = {"Cases", "M1", "M2"};
    EXPECT_EQ(std::vector<std::string>(grd[0].begin(), grd[0].begin() + 3), header);
    EXPECT_EQ(grd[0][125], "M125");
    EXPECT_EQ(grd[0][126], "P1");
    EXPECT_EQ(grd[0][625], "F125");
    EXPECT_EQ(grd[1][0], "methane");
    EXPECT_EQ(grd[1][1], " 0.1235");    // 0.1234567 rounded in place first
    EXPECT_EQ(grd[1][2], " 0.123457");  // 0.1234567 * 10^6 + 0.5 = 123457.2
    EXPECT_EQ(grd[3][625], "-0.000001");
}

TEST_F(SaveDescriptorTablesTest, AFileThatCannotBeWrittenGetsItsLineAndTheOthersGoOn) {
    fs::create_directory(dir_ / "alkanwho.des");
    WriteFile(dir_ / "alkandon.des", "an earlier run's distances");
    SaveDescriptorTables(*run_);
    EXPECT_EQ(
        Report(),
        Joined({{"", "     The program could not save alkanwho.des."}, kDonNote, kClosingRemark}));
    EXPECT_TRUE(fs::is_directory(dir_ / "alkanwho.des"));
    EXPECT_EQ(DesCells(dir_ / "alkandon.des").size(), 4u);  // replaced, as every run does
}

// The example working directory, run with every option off: the files that
// a chemist opens first.
TEST(ExampleRun, WholeMoleculeAndDistanceTablesOfTheEsolExample) {
    TempDir dir;
    const fs::path examples = fs::path(TALMIRO_EXAMPLES_DIR) / "esol";
    for (const auto& entry : fs::directory_iterator(examples))
        fs::copy_file(entry.path(), dir / entry.path().filename().string());

    auto runOnce = [&dir] {
        auto run = testing::MakeRun(dir.Path());
        run->TableFileName = "esolA";
        EXPECT_TRUE(StartRun(*run));
        StoreOptions(*run, OptionsInput{{false, false, false, false, false}, " 1.8", " 6.2"});
        RunPipeline(*run);
        EXPECT_NE(run->StopFlag, 1);
        EXPECT_EQ(run->LastDescriptorColumn, kLastUnusedColumn);
    };
    runOnce();

    // The example's name file has one name per CR LF line, no commas.
    const std::vector<std::string> names = ReadCrLfLines(dir / "descript.txt");
    ASSERT_GE(names.size(), 470u);
    const auto who = DesCells(dir / "esolAwho.des");
    ASSERT_EQ(who.size(), 121u);
    for (const auto& line : who) {
        ASSERT_EQ(line.size(), 471u) << line[0];
        for (std::size_t c = 1; c < line.size(); ++c) {
            EXPECT_NE(line[c], " 0") << line[0] << " " << c;
            EXPECT_NE(line[c], "-0") << line[0] << " " << c;
        }
    }
    EXPECT_EQ(who[0][0], "Cases");
    for (std::size_t c = 1; c <= 470; ++c) EXPECT_EQ(who[0][c], names[c - 1].substr(0, 3)) << c;
    EXPECT_EQ(who[1][0], "1-Bromobut");  // "1-Bromobutane", cut to ten characters

    const auto don = DesCells(dir / "esolAdon.des");
    ASSERT_EQ(don.size(), 121u);
    for (const auto& line : don) EXPECT_EQ(line.size(), 276u);
    EXPECT_EQ(don[0][1], "numCC");
    EXPECT_FALSE(fs::exists(dir / "esolAgrd.des"));

    const std::vector<std::string> report = ReadCrLfLines(dir / kReportFileName);
    ASSERT_GE(report.size(), 11u);
    EXPECT_EQ(std::vector<std::string>(report.end() - 5, report.end()), kClosingRemark);
    EXPECT_EQ(report[report.size() - 6], "     See esolAdon.des file.");

    const std::string first = ReadFile(dir / "esolAwho.des");
    runOnce();
    EXPECT_EQ(ReadFile(dir / "esolAwho.des"), first);
}

}  // namespace
}  // namespace talmiro
