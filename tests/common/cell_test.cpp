/*
 * Tests Cell, a tagged value that is Empty, a 16- or 32-bit integer, a single, a double or text,
 * and can read as a number or as text; they check its kinds, how they convert, how copies and
 * moves behave, and its fixed size.
 */
#include "common/cell.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace talmiro {
namespace {

TEST(Cell, EmptyReadsAsZeroAndAsEmptyText) {
    Cell cell;
    EXPECT_TRUE(cell.IsEmpty());
    EXPECT_EQ(cell.Number(), 0.0);
    EXPECT_EQ(cell.Text(), "");
}

TEST(Cell, TextHoldingANumberReadsAsThatNumber) {
    Cell property("1.50");
    EXPECT_TRUE(property.IsText());
    EXPECT_TRUE(property.IsNumericText());
    EXPECT_EQ(property.Text(), "1.50");  // the text is kept as read
    EXPECT_DOUBLE_EQ(property.Number() * 2 + 1, 4.0);
    EXPECT_DOUBLE_EQ(Cell("-2.37").Number(), -2.37);

    // A text that holds no number reads as 0, as an empty cell does.
    Cell word("?");
    EXPECT_FALSE(word.IsNumericText());
    EXPECT_EQ(word.Number(), 0.0);
}

TEST(Cell, EachKindKeepsItsValue) {
    EXPECT_EQ(Cell(std::int16_t{-7}).GetKind(), Cell::Kind::Int16);
    EXPECT_EQ(Cell(std::int16_t{-7}).Number(), -7.0);
    // An int argument gives Int32; only an explicit std::int16_t gives Int16.
    EXPECT_EQ(Cell(40000).GetKind(), Cell::Kind::Int32);
    EXPECT_EQ(Cell(40000).Number(), 40000.0);
    EXPECT_EQ(Cell(0.1).Number(), 0.1);
    // A single keeps single precision: 91.19f is not the double 91.19.
    EXPECT_EQ(Cell(91.19f).Number(), static_cast<double>(91.19f));
    // The text of a single shows its own shortest digits, not those of its widened double.
    EXPECT_EQ(Cell(91.19f).Text(), "91.19");
    EXPECT_EQ(Cell(-2.5).Text(), "-2.5");
    EXPECT_EQ(Cell(12).Text(), "12");
}

TEST(Cell, CopiesAreIndependentAndMovesLeaveEmpty) {
    Cell a("name");
    Cell b = a;
    a = Cell(3.0);
    EXPECT_EQ(b.Text(), "name");
    EXPECT_EQ(a.Number(), 3.0);

    Cell c = std::move(b);
    EXPECT_EQ(c.Text(), "name");
    EXPECT_TRUE(b.IsEmpty());  // NOLINT(bugprone-use-after-move): moved-from state is specified

    c = c;  // self-assignment keeps the value
    EXPECT_EQ(c.Text(), "name");
}

TEST(Cell, IsSixteenBytesSoTheDescriptorTableStaysSmall) {
    // Any field added to Cell that grows it past 16 bytes fails here.
    EXPECT_EQ(sizeof(Cell), 16u);
}

}  // namespace
}  // namespace talmiro
