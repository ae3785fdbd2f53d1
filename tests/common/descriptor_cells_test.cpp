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
