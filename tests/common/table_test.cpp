#include "common/table.h"

#include <gtest/gtest.h>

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
                  "PairClassDistanceTable(4, 2) lies outside its bounds (0..3, 0..275)");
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

TEST(RunState, TablePrefixIsTheFirstFiveCharacters) {
    auto run = std::make_unique<talmiro::Run>();
    run->TableFileName = "alkanes17";
    EXPECT_EQ(TablePrefix(*run), "alkan");
    run->TableFileName = "abc";
    EXPECT_EQ(TablePrefix(*run), "abc");
}

}  // namespace
}  // namespace talmiro
