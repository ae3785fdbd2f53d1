#include "common/descriptor_cells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
    const Cell single = FiniteSingleCell(91.19);
    EXPECT_EQ(single.GetKind(), Cell::Kind::Single);
    EXPECT_EQ(single.Number(), static_cast<double>(91.19f));
}

}  // namespace
}  // namespace talmiro
