#include "common/descriptor_rounding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/number_rules.h"
#include "common/run_state.h"
#include "support/run_tables.h"

namespace talmiro {
namespace {

// Two calibration molecules and one prediction molecule; row 4 lies below
// the molecules.  The 3-D stage did not run.
std::unique_ptr<Run> SmallRun() {
    auto run = std::make_unique<Run>();
    run->CalibrationCount = 2;
    run->PredictionCount = 1;
    run->Run3DStage = false;
    run->TableTokens(0, 1) = "logS";
    for (long r = 1; r <= 3; ++r)
        testing::SetDescriptorCell(*run, r, kMoleculeNameColumn, "m" + std::to_string(r));
    return run;
}

TEST(ScreenDescriptors, RoundsEveryMoleculeCellToFourDecimalsAndNeverLeavesZero) {
    auto run = SmallRun();
    struct Case {
        Cell value;
        double expected;  // the multiple of 0.0001 it must become
    };
    // By hand: |x| below 0.00005 rounds to 0 and becomes +0.0001, also when
    // negative; exact halves of the double product (2.5, -0.5, -1234.5) go
    // away from zero.
    const Case cases[] = {
        {Cell(0.0), 0.0001},
        {Cell(), 0.0001},
        {Cell(-0.00004), 0.0001},
        {Cell(0.00004), 0.0001},
        {Cell(7), 7.0},
        {Cell(0.0001), 0.0001},
        {Cell(0.00025), 0.0003},
        {Cell(-0.00005), -0.0001},
        {Cell(-0.12345), -0.1235},
        {Cell(-3.14159), -3.1416},
        {Cell(1.5f), 1.5},
    };
    long column = 1;
    for (const Case& c : cases) testing::SetDescriptorCell(*run, 2, column++, c.value);
    testing::SetDescriptorCell(*run, 2, kPropertyColumn, "-2.123456");
    testing::SetDescriptorCell(*run, 4, 1, 0.123456);  // below the molecules
    testing::SetDescriptorCell(*run, kRSquaredRow, 1, 0.5);

    ScreenDescriptors(*run);

    column = 1;
    for (const Case& c : cases) {
        const Cell& cell = run->DescriptorTable(2, column++);
        EXPECT_EQ(cell.GetKind(), Cell::Kind::Double) << column - 1;
        EXPECT_NEAR(cell.Number(), c.expected, 1e-12) << column - 1;
        EXPECT_EQ(FixedNumberText(cell.Number()), FixedNumberText(c.expected)) << column - 1;
    }
    // Every molecule cell of 1..474, the never computed 471..474 included,
    // holds 0.0001 when it held nothing.
    for (long r = 1; r <= 3; ++r)
        for (long j : {1L, 200L, 470L, 471L, 474L})
            if (!(r == 2 && j < column)) {
                EXPECT_EQ(run->DescriptorTable(r, j).Number(), 0.0001) << r << " " << j;
            }

    // Untouched: names, the property with all its digits, rows below N+M.
    EXPECT_EQ(run->DescriptorTable(2, kPropertyColumn).Text(), "-2.123456");
    EXPECT_EQ(run->DescriptorTable(1, 0).Text(), "m1");
    EXPECT_TRUE(run->DescriptorTable(0, 1).IsEmpty());
    EXPECT_TRUE(run->DescriptorTable(0, 0).IsEmpty());
    EXPECT_EQ(run->DescriptorTable(4, 1).Number(), 0.123456);
    EXPECT_TRUE(run->DescriptorTable(4, 2).IsEmpty());
    EXPECT_EQ(run->DescriptorTable(kRSquaredRow, 1).Number(), 0.5);
    EXPECT_TRUE(run->DescriptorTable(kRSquaredRow, 2).IsEmpty());
    EXPECT_TRUE(run->DescriptorTable(1, kPropertyColumn).IsEmpty());
}

// The grid columns are rounded when the 3-D stage filled them; without it
// they hold nothing, nothing reads them afterwards, and they are left as
// they are.
TEST(ScreenDescriptors, RoundsTheGridColumnsOnlyWhenTheThreeDStageFilledThem) {
    struct Case {
        bool run3DStage;  // as the overlap count leaves it
        bool gridRounded;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        auto run = SmallRun();
        run->Run3DStage = c.run3DStage;
        testing::SetDescriptorCell(*run, 1, kFirstGridColumn, 0.123456);
        testing::SetDescriptorCell(*run, 3, kLastGridColumn, -2.00006);
        ScreenDescriptors(*run);
        SCOPED_TRACE(c.run3DStage ? "3-D stage" : "no 3-D stage");
        EXPECT_EQ(run->DescriptorTable(2, kLastUnusedColumn).Number(), 0.0001);
        if (c.gridRounded) {
            EXPECT_NEAR(run->DescriptorTable(1, kFirstGridColumn).Number(), 0.1235, 1e-12);
            EXPECT_NEAR(run->DescriptorTable(3, kLastGridColumn).Number(), -2.0001, 1e-12);
            for (long j : {kFirstGridColumn, 800L, kLastGridColumn})
                EXPECT_EQ(run->DescriptorTable(2, j).Number(), 0.0001) << j;
        } else {
            EXPECT_EQ(run->DescriptorTable(1, kFirstGridColumn).Number(), 0.123456);
            EXPECT_EQ(run->DescriptorTable(3, kLastGridColumn).Number(), -2.00006);
            for (long j : {kFirstGridColumn, 800L, kLastGridColumn})
                EXPECT_TRUE(run->DescriptorTable(2, j).IsEmpty()) << j;
        }
    }
}

TEST(ScreenDescriptors, IsSymmetricAboutZeroAndChangesNothingTheSecondTime) {
    auto run = SmallRun();
    const double values[] = {0.00005,    0.00015, 0.00025,      0.12345, 1.23455,
                             12345.6789, 0.33333, 987654.32105, 1e-300,  123456789012.5};
    long column = 1;
    for (double v : values) {
        testing::SetDescriptorCell(*run, 1, column, v);
        testing::SetDescriptorCell(*run, 3, column, -v);
        ++column;
    }
    testing::SetDescriptorCell(*run, 1, column, 1.7e308);  // beyond the range of x * 10000
    ScreenDescriptors(*run);
    for (long j = 1; j < column; ++j) {
        const double positive = run->DescriptorTable(1, j).Number();
        const double negative = run->DescriptorTable(3, j).Number();
        if (positive == 0.0001 && negative == 0.0001) continue;  // both rounded to 0
        EXPECT_EQ(negative, -positive) << j;
    }
    EXPECT_EQ(run->DescriptorTable(1, column).Number(), 1.7e308);

    std::vector<double> before;
    for (long r = 1; r <= 3; ++r)
        for (long j = 1; j <= kLastGridColumn; ++j)
            before.push_back(run->DescriptorTable(r, j).Number());
    ScreenDescriptors(*run);
    std::size_t k = 0;
    for (long r = 1; r <= 3; ++r)
        for (long j = 1; j <= kLastGridColumn; ++j)
            ASSERT_EQ(run->DescriptorTable(r, j).Number(), before[k++]) << r << " " << j;
}

TEST(ScreenDescriptors, AWindowOfTenEmptyLinesAndTheBanner) {
    auto run = SmallRun();
    RecordingProgress window;
    run->Progress = &window;
    window.PrintLine("an earlier line");
    ScreenDescriptors(*run);

    using Kind = RecordingProgress::Call::Kind;
    const auto& calls = window.Calls();
    ASSERT_EQ(calls.size(), 13u);
    EXPECT_EQ(calls[1].kind, Kind::Clear);
    for (std::size_t i = 2; i < 12; ++i) {
        EXPECT_EQ(calls[i].kind, Kind::Print);
        EXPECT_EQ(calls[i].text, "");
    }
    EXPECT_EQ(calls[12].text, "            THE COMPUTATION OF DESCRIPTORS / logS CORRELATIONS ...");
    EXPECT_EQ(calls[12].y, 10 * 240);  // printed from the top of the cleared window
    EXPECT_EQ(window.DoEventsCount(), 1);
}

// A window that notes, at each hand-over, the last line printed and the
// columns rounded so far (those of the last molecule's row that hold a
// value, from column 1 on; the rounding goes column by column).
class RoundingWatcher : public RecordingProgress {
public:
    explicit RoundingWatcher(const Run& run) : run_(run) {}
    void DoEvents() override {
        RecordingProgress::DoEvents();
        lastLines.push_back(Calls().empty() ? "" : Calls().back().text);
        roundedColumns.push_back(RoundedColumns());
    }
    long RoundedColumns() const {
        const long row = run_.CalibrationCount + run_.PredictionCount;
        long columns = 0;
        while (columns < kLastGridColumn && !run_.DescriptorTable(row, columns + 1).IsEmpty())
            ++columns;
        return columns;
    }
    std::vector<std::string> lastLines;
    std::vector<long> roundedColumns;

private:
    const Run& run_;
};

// The banner is on the window before the rounding starts, also when the
// count of hand-overs stands where a counted one would not reach it.
TEST(ScreenDescriptors, TheBannerReachesTheWindowWhereverTheCountStands) {
    const std::uint64_t counts[] = {0, 1, 200};  // hand-overs already made
    for (std::uint64_t before : counts) {
        auto run = SmallRun();
        RoundingWatcher window(*run);
        run->Progress = &window;
        for (std::uint64_t k = 0; k < before; ++k) run->DoEvents();
        window.lastLines.clear();
        window.roundedColumns.clear();
        ScreenDescriptors(*run);
        ASSERT_FALSE(window.lastLines.empty()) << before;
        EXPECT_EQ(window.lastLines[0],
                  "            THE COMPUTATION OF DESCRIPTORS / logS CORRELATIONS ...")
            << before;
        EXPECT_EQ(window.roundedColumns[0], 0) << before;
    }
}

// At 3000 molecules the rounding takes tens of milliseconds: the window
// gets control again before 2^16 cells more are rounded, save the column
// that passes them (22 columns of 3000 rows), with or without the grid
// columns, and from the banner to the last column.
TEST(ScreenDescriptors, HandsOverToTheWindowEveryFewColumnsOfThreeThousandMolecules) {
    for (const bool run3DStage : {false, true}) {
        const long lastDescriptorColumn = run3DStage ? kLastGridColumn : kLastUnusedColumn;
        auto run = std::make_unique<talmiro::Run>();
        run->CalibrationCount = 2500;
        run->PredictionCount = 500;
        run->Run3DStage = run3DStage;
        RoundingWatcher window(*run);
        run->Progress = &window;
        ScreenDescriptors(*run);
        std::vector<long> seen = window.roundedColumns;
        seen.push_back(window.RoundedColumns());
        ASSERT_EQ(seen.back(), lastDescriptorColumn);
        EXPECT_EQ(seen.front(), 0);
        for (std::size_t k = 1; k < seen.size(); ++k)
            EXPECT_LE(seen[k] - seen[k - 1], 22) << lastDescriptorColumn << " " << seen[k - 1];
    }
}

}  // namespace
}  // namespace talmiro
