#include "common/descriptor_cells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "common/run_state.h"
#include "support/run_tables.h"

namespace talmiro {
namespace {

TEST(DescriptorCells, ValuesThatCannotBeHeldStayEmpty) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(FiniteCell(inf).IsEmpty());
    EXPECT_TRUE(FiniteCell(-inf).IsEmpty());
    EXPECT_TRUE(FiniteCell(nan).IsEmpty());
    EXPECT_EQ(FiniteCell(1.0e300).Number(), 1.0e300);
    EXPECT_EQ(FiniteCell(-0.25).Number(), -0.25);

    // A COSMO volume of 1.0E39 does not fit a float.
    EXPECT_TRUE(FiniteSingleCell(1.0e39).IsEmpty());
    EXPECT_TRUE(FiniteSingleCell(-1.0e39).IsEmpty());
    EXPECT_TRUE(FiniteSingleCell(nan).IsEmpty());
    // Just beyond the largest float, where the plain conversion would round
    // back to it: still beyond the range, so Empty.
    const double justBeyond =
        std::nextafter(static_cast<double>(std::numeric_limits<float>::max()), inf);
    EXPECT_TRUE(FiniteSingleCell(justBeyond).IsEmpty());
    EXPECT_TRUE(FiniteSingleCell(-justBeyond).IsEmpty());
    EXPECT_EQ(FiniteSingleCell(std::numeric_limits<float>::max()).Number(),
              static_cast<double>(std::numeric_limits<float>::max()));
    const Cell single = FiniteSingleCell(91.19);
    EXPECT_EQ(single.GetKind(), Cell::Kind::Single);
    EXPECT_EQ(single.Number(), static_cast<double>(91.19f));
}

// Each writer fills its column of the current molecule's row and no other
// cell: a value as FiniteCell holds it, a count as the integer it is.
TEST(DescriptorCells, WritersFillTheCurrentMoleculesRow) {
    const auto run = std::make_unique<talmiro::Run>();
    run->MoleculeIndex = 2;
    const long column = 7;
    struct Case {
        const char* writer;
        void (*write)(talmiro::Run&, long);
        Cell::Kind kind;
        double value;
    };
    const Case cases[] = {
        {"SetDescriptor", [](talmiro::Run& r, long c) { SetDescriptor(r, c, 0.1); },
         Cell::Kind::Double, 0.1},
        {"SetDescriptor of infinity",
         [](talmiro::Run& r, long c) {
             SetDescriptor(r, c, std::numeric_limits<double>::infinity());
         },
         Cell::Kind::Empty, 0.0},
        {"SetSingleDescriptor", [](talmiro::Run& r, long c) { SetSingleDescriptor(r, c, 0.1); },
         Cell::Kind::Single, static_cast<double>(0.1f)},
        {"ClearDescriptor", [](talmiro::Run& r, long c) { ClearDescriptor(r, c); },
         Cell::Kind::Empty, 0.0},
        {"SetCountDescriptor of an int16",
         [](talmiro::Run& r, long c) { SetCountDescriptor(r, c, std::int16_t{-3}); },
         Cell::Kind::Int16, -3.0},
        {"SetCountDescriptor of an int32",
         [](talmiro::Run& r, long c) { SetCountDescriptor(r, c, std::int32_t{40000}); },
         Cell::Kind::Int32, 40000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        for (long row = 1; row <= 3; ++row)
            for (long k = column - 1; k <= column + 1; ++k)
                testing::SetDescriptorCell(*run, row, k, 5.0);
        c.write(*run, column);
        EXPECT_EQ(run->DescriptorTable(2, column).GetKind(), c.kind);
        EXPECT_EQ(run->DescriptorTable(2, column).Number(), c.value);
        for (long row = 1; row <= 3; ++row) {
            for (long k = column - 1; k <= column + 1; ++k) {
                if (row == 2 && k == column) continue;
                EXPECT_EQ(run->DescriptorTable(row, k).Number(), 5.0) << row << ", " << k;
            }
        }
    }
}

// The cells that hold no descriptor are written as given: the name and the
// property in the current molecule's row, a column's name in row 0, and no
// other cell.
TEST(DescriptorCells, NamePropertyAndColumnNameGoToTheirOwnCells) {
    const auto run = std::make_unique<talmiro::Run>();
    run->MoleculeIndex = 2;
    SetMoleculeName(*run, "benzene");
    SetProperty(*run, Cell("-2.13"));
    SetColumnName(*run, 7, Cell("Mw"));
    struct Written {
        long row, column;
        const char* text;
    };
    const Written written[] = {{2, kMoleculeNameColumn, "benzene"},
                               {2, kPropertyColumn, "-2.13"},
                               {kColumnNameRow, 7, "Mw"}};
    for (const Written& w : written) {
        EXPECT_TRUE(run->DescriptorTable(w.row, w.column).IsText()) << w.row << ", " << w.column;
        EXPECT_EQ(run->DescriptorTable(w.row, w.column).Text(), w.text);
    }
    EXPECT_EQ(run->DescriptorTable(2, kPropertyColumn).Number(), -2.13);
    long filled = 0;
    for (long row = 0; row <= 3; ++row)
        for (long c = 0; c <= run->DescriptorTable.LastColumn(); ++c)
            if (!run->DescriptorTable(row, c).IsEmpty()) ++filled;
    EXPECT_EQ(filled, 3);
}

// Within the range of a float SingleOf is the nearest float; beyond it, an
// infinity of the value's sign, also where the nearest float would be the
// largest one.
TEST(DescriptorCells, SingleOfKeepsTheRangeOfAFloat) {
    const double largest = std::numeric_limits<float>::max();
    const double inf = std::numeric_limits<double>::infinity();
    const float finf = std::numeric_limits<float>::infinity();
    struct Case {
        double value;
        float single;
    };
    const Case cases[] = {
        {0.1, 0.1f},
        {-91.19, -91.19f},
        {largest, std::numeric_limits<float>::max()},
        {-largest, -std::numeric_limits<float>::max()},
        {std::nextafter(largest, inf), finf},
        {-std::nextafter(largest, inf), -finf},
        {1.0e39, finf},
        {inf, finf},
        {-inf, -finf},
    };
    for (const Case& c : cases) EXPECT_EQ(SingleOf(c.value), c.single) << c.value;
    EXPECT_TRUE(std::isnan(SingleOf(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
}  // namespace talmiro
