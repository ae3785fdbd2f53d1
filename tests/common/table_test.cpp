#include "common/table.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "common/cell.h"
#include "common/run_state.h"

namespace talmiro {
namespace {

TEST(Table, BoundsAreInclusive) {
    Table2<Cell> table("T", 3, 5);
    table(0, 0) = 1;
    table(3, 5) = 2;
    EXPECT_EQ(table(3, 5).Number(), 2.0);
    EXPECT_TRUE(table(2, 2).IsEmpty());

    Table1<int> list("L", 4);
    list(4) = 9;
    EXPECT_EQ(list(4), 9);
    EXPECT_EQ(list(0), 0);
}

TEST(Table, AccessOutsideTheBoundsIsCaughtNotUndefined) {
    Table2<Cell> table("PairClassDistanceTable", 3, 275);
    EXPECT_THROW(table(4, 0), InternalError);
    EXPECT_THROW(table(0, 276), InternalError);
    EXPECT_THROW(table(-1, 0), InternalError);
    EXPECT_THROW(table(0, -1), InternalError);
    Table1<int> list("WrongMopacNames", 50);
    EXPECT_THROW(list(51), InternalError);
    Table2<Cell> undimensioned("FragmentCounts");
    EXPECT_THROW(undimensioned(0, 0), InternalError);

    try {
        table(4, 2);
        FAIL();
    } catch (const InternalError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "PairClassDistanceTable(4; 2) lies outside its bounds (0..3; 0..275)");
    }
}

TEST(Table, FillSetsARegionAndLeavesTheRest) {
    Table2<Cell> table("T", 4, 4);
    table.Fill(1, 3, 1, 4, Cell(0));
    EXPECT_TRUE(table(0, 1).IsEmpty());
    EXPECT_TRUE(table(1, 0).IsEmpty());
    EXPECT_FALSE(table(3, 4).IsEmpty());
    EXPECT_TRUE(table(4, 4).IsEmpty());
    EXPECT_THROW(table.Fill(1, 5, 1, 1, Cell(0)), InternalError);
}

// A copy assigned over a table leaves every cell as in the source, whatever
// rows either table wrote before: the target rewrites only rows that were
// written since the tables were dimensioned, so a row it wrote and the
// source did not must come back to Empty.
TEST(Table, ACopyAssignedOverATableGivesEveryCellOfTheSource) {
    struct Case {
        const char* name;
        long targetRows;  // rows 1..targetRows of the target hold values
        long sourceRows;  // rows 1..sourceRows of the source hold values
        bool fillTarget;  // the target's rows written by Fill, not cell by cell
    };
    const Case cases[] = {
        {"fresh over fresh", 0, 0, false},
        {"fresh over a used table", 4, 0, false},
        {"used over a fresh table", 0, 3, false},
        {"shallower over deeper", 5, 2, false},
        {"deeper over shallower", 2, 5, false},
        {"Fill's rows are rewritten too", 4, 1, true},
        {"the last row", 6, 6, false},
    };
    const auto expectSame = [](const Table2<Cell>& target, const Table2<Cell>& source) {
        ASSERT_EQ(target.LastRow(), source.LastRow());
        ASSERT_EQ(target.LastColumn(), source.LastColumn());
        for (long r = 0; r <= source.LastRow(); ++r)
            for (long c = 0; c <= source.LastColumn(); ++c) {
                EXPECT_EQ(target(r, c).GetKind(), source(r, c).GetKind()) << r << ", " << c;
                EXPECT_EQ(target(r, c).Text(), source(r, c).Text()) << r << ", " << c;
            }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table2<Cell> target("T", 6, 3), source("S", 6, 3);
        if (c.fillTarget)
            target.Fill(1, c.targetRows, 0, 3, Cell("old text"));
        else
            for (long r = 1; r <= c.targetRows; ++r) target(r, 2) = Cell(static_cast<double>(r));
        for (long r = 1; r <= c.sourceRows; ++r) source(r, 1) = Cell("row " + std::to_string(r));
        target = source;
        expectSame(target, source);
        // Written again and given the source again: still every cell.
        target(6, 3) = Cell(1.5);
        target = source;
        expectSame(target, source);
    }
    // Other dimensions: the target takes them with the cells.
    Table2<Cell> small("T", 2, 2), large("S", 5, 4);
    small(2, 2) = Cell(3.0);
    large(4, 4) = Cell("x");
    small = large;
    expectSame(small, large);
    EXPECT_STREQ(small.Name(), "S");
    // A table moved from holds no rows, so no index passes its bounds check;
    // a copy assigned over it makes it whole again.
    Table2<Cell> moved("M", 5, 4);
    Table2<Cell> taken(std::move(moved));
    EXPECT_EQ(moved.LastRow(), -1);  // NOLINT(bugprone-use-after-move): what is left is defined
    EXPECT_THROW(moved(0, 0), InternalError);
    moved = large;
    expectSame(moved, large);
}

// Rows added below the last hold T{}; every cell there before keeps its
// row, column and value, and the bounds take the new rows.
TEST(Table, AddedRowsKeepEveryCell) {
    Table2<double> table("T", 2, 3);
    for (long r = 0; r <= 2; ++r)
        for (long c = 0; c <= 3; ++c) table(r, c) = 10.0 * static_cast<double>(r) + c;
    table.AddRows(3);
    ASSERT_EQ(table.LastRow(), 5);
    ASSERT_EQ(table.LastColumn(), 3);
    for (long r = 0; r <= 5; ++r)
        for (long c = 0; c <= 3; ++c)
            EXPECT_EQ(table(r, c), r <= 2 ? 10.0 * static_cast<double>(r) + c : 0.0) << r << c;
    EXPECT_THROW(table(6, 0), InternalError);
    table.AddRows(0);
    EXPECT_EQ(table.LastRow(), 5);
}

TEST(RunState, DescriptorTableAndPairClassLayout) {
    auto run = std::make_unique<talmiro::Run>();
    EXPECT_EQ(run->DescriptorTable.LastRow(), 3002);
    EXPECT_EQ(run->DescriptorTable.LastColumn(), 1100);
    EXPECT_EQ(run->TableLines.Last(), 3000);
    EXPECT_EQ(run->TableTokens.LastColumn(), 2);
    EXPECT_EQ(run->PairTable.LastRow(), 3000);
    // J runs 1..55 over (1,1), (1,2), ..., (1,10), (2,2), ..., (10,10).
    EXPECT_EQ(PairClassNumber(1, 1), 1);
    EXPECT_EQ(PairClassNumber(1, 10), 10);
    EXPECT_EQ(PairClassNumber(2, 2), 11);
    EXPECT_EQ(PairClassNumber(10, 10), 55);
    EXPECT_EQ(5 * PairClassNumber(10, 10), kPairClassLastColumn);
}

}  // namespace
}  // namespace talmiro
