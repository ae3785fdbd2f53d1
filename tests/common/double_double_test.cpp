#include "common/double_double.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace talmiro {
namespace {

// Whole numbers below 2^53 are doubles; their products and sums are checked
// against 128-bit integer arithmetic, which is exact.
using Wide = __int128;

Wide WideOf(const DoubleDouble& d) {
    return static_cast<Wide>(d.hi) + static_cast<Wide>(d.lo);
}

TEST(DoubleDouble, SumAndProductOfTwoDoublesAreExact) {
    struct Case {
        double a, b;
    };
    const double big = 9007199254740991.0;  // 2^53 - 1
    const Case cases[] = {
        {big, big},
        {big, -big + 2.0},
        {123456789012345.0, 987654321.0},
        {-4503599627370497.0, 3.0},
        {94906267.0, 94906265.0},  // both near 2^26.5: the product needs 54 bits
        {1.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
        const DoubleDouble product = TwoProduct(c.a, c.b);
        EXPECT_EQ(WideOf(product), static_cast<Wide>(c.a) * static_cast<Wide>(c.b));
        EXPECT_EQ(product.hi, c.a * c.b);
        const DoubleDouble sum = TwoSum(c.a, c.b);
        EXPECT_EQ(WideOf(sum), static_cast<Wide>(c.a) + static_cast<Wide>(c.b));
        EXPECT_EQ(sum.hi, c.a + c.b);
    }
    // Sums of numbers of very different size: the small one survives in lo.
    const DoubleDouble tiny = TwoSum(1.0, 1e-30);
    EXPECT_EQ(tiny.hi, 1.0);
    EXPECT_EQ(tiny.lo, 1e-30);
}

TEST(DoubleDouble, ArithmeticKeepsTheDigitsDoubleLoses) {
    // (1 + 2^-52)^2 = 1 + 2^-51 + 2^-104.
    const double e = std::ldexp(1.0, -52);
    const DoubleDouble square = DoubleDouble{1.0 + e, 0.0} * DoubleDouble{1.0 + e, 0.0};
    EXPECT_EQ(square.hi, 1.0 + 2.0 * e);
    EXPECT_EQ(square.lo, std::ldexp(1.0, -104));

    // (1 + 1e-20) - 1 leaves 1e-20, where double leaves 0.
    const DoubleDouble rest =
        (DoubleDouble{1.0, 0.0} + DoubleDouble{1e-20, 0.0}) - DoubleDouble{1.0, 0.0};
    EXPECT_EQ(rest.hi, 1e-20);
    EXPECT_EQ(rest.lo, 0.0);

    // 1/3: hi is the double nearest 1/3, h = 6004799503160661 / 2^54, and
    // 1/3 - h = 1 / (3 * 2^54), whose nearest double is h / 2^54.
    const DoubleDouble third = DoubleDouble{1.0, 0.0} / DoubleDouble{3.0, 0.0};
    EXPECT_EQ(third.hi, 1.0 / 3.0);
    EXPECT_EQ(third.lo, std::ldexp(1.0 / 3.0, -54));

    // A number divided by itself is 1 exactly, and x - x * 1 is 0 exactly:
    // the elimination leaves exact zeros and ones where it should.
    const DoubleDouble x = DoubleDouble{1.0, 0.0} / DoubleDouble{7.0, 0.0} + third;
    const DoubleDouble one = x / x;
    EXPECT_EQ(one.hi, 1.0);
    EXPECT_EQ(one.lo, 0.0);
    const DoubleDouble zero = x - x * one;
    EXPECT_EQ(zero.hi, 0.0);
    EXPECT_EQ(zero.lo, 0.0);
}

TEST(DoubleDouble, DivisionInvertsMultiplicationToWellBeyondDouble) {
    const DoubleDouble a = DoubleDouble{2.0, 0.0} / DoubleDouble{3.0, 0.0};
    const DoubleDouble b = DoubleDouble{-12254.295021131, 0.0} / DoubleDouble{7.0, 0.0};
    const DoubleDouble back = (a / b) * b - a;
    EXPECT_LT(std::fabs(back.hi), 1e-30);
}

TEST(DoubleDouble, ComparisonAndMagnitude) {
    const DoubleDouble small{1.0, -1e-20};
    const DoubleDouble large{1.0, 1e-20};
    EXPECT_TRUE(small <= large);
    EXPECT_FALSE(large <= small);
    EXPECT_TRUE(large <= large);
    EXPECT_TRUE((DoubleDouble{0.5, 0.0} <= small));
    const DoubleDouble negative = Abs(DoubleDouble{-2.0, 1e-17});
    EXPECT_EQ(negative.hi, 2.0);
    EXPECT_EQ(negative.lo, -1e-17);
    const DoubleDouble signedZero = Abs(DoubleDouble{0.0, -1e-300});
    EXPECT_EQ(signedZero.lo, 1e-300);
}

TEST(DoubleDouble, OverflowIsNotFiniteAsInDouble) {
    const double huge = std::numeric_limits<double>::max();
    EXPECT_FALSE(std::isfinite(ToDouble(DoubleDouble{huge, 0.0} * DoubleDouble{2.0, 0.0})));
    EXPECT_FALSE(std::isfinite(ToDouble(DoubleDouble{huge, 0.0} + DoubleDouble{huge, 0.0})));
    EXPECT_FALSE(std::isfinite(ToDouble(DoubleDouble{1.0, 0.0} / DoubleDouble{0.0, 0.0})));
}

}  // namespace
}  // namespace talmiro
