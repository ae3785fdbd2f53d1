#include "common/least_squares.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "common/internal_error.h"
#include "support/reference_fit.h"
#include "support/table_checks.h"

namespace talmiro {
namespace {

using testing::ExpectRelativelyNear;
using testing::QrFit;
using Columns = std::vector<std::vector<double>>;  // predictor columns, each of N values

// Row-major values as the solver takes them: x(i, 1..k), then y(i).
std::vector<double> Interleave(const Columns& xs, const std::vector<double>& y) {
    std::vector<double> values;
    for (std::size_t i = 0; i < y.size(); ++i) {
        for (const std::vector<double>& column : xs) values.push_back(column[i]);
        values.push_back(y[i]);
    }
    return values;
}

LeastSquaresSolution Solve(const Columns& xs, const std::vector<double>& y) {
    const std::vector<double> values = Interleave(xs, y);
    LeastSquaresInput input;
    input.rowCount = static_cast<long>(y.size());
    input.predictorCount = static_cast<long>(xs.size());
    input.values = values;
    return SolveNormalEquations(input);
}

// A fixed pseudo-random sequence in [-1, 1).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

private:
    std::uint32_t state_;
};

// k columns of N noisy values on different scales and offsets, and a
// response built from them with noise.
void RandomSystem(std::size_t n, std::size_t k, std::uint32_t seed, Columns& xs,
                  std::vector<double>& y) {
    Noise noise(seed);
    xs.assign(k, std::vector<double>(n));
    y.assign(n, 0.0);
    for (std::size_t j = 0; j < k; ++j)
        for (std::size_t i = 0; i < n; ++i)
            xs[j][i] = static_cast<double>(j + 1) * (3.0 + noise.Next()) + noise.Next() * 10.0;
    for (std::size_t i = 0; i < n; ++i) {
        y[i] = 7.5 + noise.Next();
        for (std::size_t j = 0; j < k; ++j)
            y[i] += (j % 2 == 0 ? 1.0 : -0.5) * static_cast<double>(j + 1) * xs[j][i];
    }
}

TEST(SolveNormalEquations, MatchesHouseholderQrOnWellConditionedSystems) {
    struct Case {
        std::size_t n, k;
        std::uint32_t seed;
        double tolerance;
    };
    // 40 x 5 as the models' small fits; 400 x 100 at the models' predictor limit.
    for (const Case& c : {Case{40, 5, 11u, 1e-10}, Case{400, 100, 29u, 1e-8}}) {
        Columns xs;
        std::vector<double> y;
        RandomSystem(c.n, c.k, c.seed, xs, y);
        const LeastSquaresSolution fit = Solve(xs, y);
        const std::vector<long double> reference = QrFit(xs, y);
        EXPECT_EQ(fit.droppedCount, 0);
        for (std::size_t j = 0; j <= c.k; ++j) {
            SCOPED_TRACE(j);
            ExpectRelativelyNear(fit.coefficients[j], reference[j], c.tolerance);
        }
    }
}

// Percent columns that sum to nearly 100 in every row lie close to the
// intercept: the normal matrix squares that, and in double the weights
// (some 1e4 here) come out wrong in their fifth digit.  A fit on the data
// themselves (Householder QR, long double) has no such loss.
TEST(SolveNormalEquations, PercentsThatNearlySumToAConstantKeepTheirDigits) {
    const std::size_t n = 14, k = 5;
    Noise noise(2718u);
    const auto fourDecimals = [](double v) { return std::round(v * 10000.0) / 10000.0; };
    Columns xs(k, std::vector<double>(n));
    std::vector<double> y(n);
    for (std::size_t i = 0; i < n; ++i) {
        double rest = 100.0;
        for (std::size_t j = 0; j + 1 < k; ++j) {
            xs[j][i] = fourDecimals(12.0 + 10.0 * noise.Next());
            rest -= xs[j][i];
        }
        // What is left for the last column, short of a few ten-thousandths.
        xs[k - 1][i] = fourDecimals(rest - 0.0005 - 0.0004 * noise.Next());
        y[i] = std::round((-3.0 + 2.0 * noise.Next()) * 1000.0) / 1000.0;
    }
    const LeastSquaresSolution fit = Solve(xs, y);
    const std::vector<long double> reference = QrFit(xs, y);
    EXPECT_EQ(fit.droppedCount, 0);
    for (std::size_t j = 0; j <= k; ++j) {
        SCOPED_TRACE(j);
        EXPECT_GT(std::fabs(reference[j]), 100.0L);
        ExpectRelativelyNear(fit.coefficients[j], reference[j], 1e-11);
    }
}

// x - mean is exact in double only where x and the mean lie within a factor
// of two of each other; values spread on both sides of a mean near 0 need
// more bits than a double holds.  Two predictors that differ by at most a
// thousandth, with means whose last bits differ, lose different bits, and
// the nearly dependent normal matrix turns that difference, times the
// residuals, into weights wrong in their ninth digit.  The data are built so
// that the fit is known exactly: y = 0.5 + 3 x1 + 2 x2 + r with integer
// residuals r orthogonal to 1, x1 and x2, every value exact.
TEST(SolveNormalEquations, CentredValuesEnterWithTheBitsTheirRoundingLost) {
    const std::vector<double> x1 = {-40, -23, -5, 0, 11, 26, 32};  // sum 1, mean 1/7
    const std::vector<double> steps = {3, -1, 4, -1, -5, 9, -6};   // sum 3
    const std::vector<double> residuals = {-5, -5, -8, 5, 35, 6, -28};
    std::vector<double> x2, y;
    long double sum = 0, sumX1 = 0, sumSteps = 0;
    for (std::size_t i = 0; i < x1.size(); ++i) {
        x2.push_back(x1[i] + std::ldexp(steps[i], -13));
        y.push_back(0.5 + 3.0 * x1[i] + 2.0 * x2[i] + residuals[i]);
        ASSERT_EQ(static_cast<long double>(y[i]), 0.5L + 3.0L * static_cast<long double>(x1[i]) +
                                                      2.0L * static_cast<long double>(x2[i]) +
                                                      static_cast<long double>(residuals[i]));
        sum += residuals[i];
        sumX1 += residuals[i] * x1[i];
        sumSteps += residuals[i] * steps[i];
    }
    ASSERT_EQ(sum, 0.0L);
    ASSERT_EQ(sumX1, 0.0L);
    ASSERT_EQ(sumSteps, 0.0L);
    const LeastSquaresSolution fit = Solve({x1, x2}, y);

    // The centred values as the solution reports them are rounded: here
    // x - mean needs at most 64 bits, which long double holds exactly.
    long rounded = 0;
    for (long i = 1; i <= 7; ++i)
        for (long j = 1; j <= 2; ++j) {
            const double x = (j == 1 ? x1 : x2)[static_cast<std::size_t>(i - 1)];
            const long double exact =
                static_cast<long double>(x) -
                static_cast<long double>(fit.means[static_cast<std::size_t>(j)]);
            if (static_cast<long double>(fit.Centred(i, j)) != exact) ++rounded;
        }
    EXPECT_GT(rounded, 0);

    EXPECT_EQ(fit.droppedCount, 0);
    ExpectRelativelyNear(fit.coefficients[1], 3.0L, 1e-12, "b1");
    ExpectRelativelyNear(fit.coefficients[2], 2.0L, 1e-12, "b2");
    ExpectRelativelyNear(fit.coefficients[0], 0.5L, 1e-12, "b0");
}

// The models' guard gives a centred response of exactly 0 a small value;
// a predictor's centred 0 is a value like any other and stays 0, however
// small the predictor's values are.
TEST(SolveNormalEquations, ThePredictorsOfAGuardedFitKeepTheirCentredZeros) {
    // x1 in units of 2^-24 (about 6E-08), its mean exactly that of row 3;
    // y = 3 + 2^22 x1 + 0.5 x2 exactly, and no y at its mean.
    std::vector<double> x1;
    for (double units : {0, 1, 2, 3, 4}) x1.push_back(std::ldexp(units, -24));
    const std::vector<double> x2 = {1, -2, 5, 0, 3};
    const std::vector<double> y = {3.5, 2.25, 6, 3.75, 5.5};
    for (std::size_t i = 0; i < y.size(); ++i)
        ASSERT_EQ(y[i], 3.0 + std::ldexp(x1[i], 22) + 0.5 * x2[i]);

    const std::vector<double> values = Interleave({x1, x2}, y);
    LeastSquaresInput input;
    input.rowCount = 5;
    input.predictorCount = 2;
    input.values = values;
    input.zeroCentredResponse = 1e-6;
    const LeastSquaresSolution fit = SolveNormalEquations(input);
    EXPECT_EQ(fit.means[1], std::ldexp(2.0, -24));
    EXPECT_EQ(fit.Centred(3, 1), 0.0);
    for (long i = 1; i <= 5; ++i) EXPECT_NE(fit.Centred(i, 3), 1e-6) << i;
    ExpectRelativelyNear(fit.coefficients[1], std::ldexp(1.0L, 22), 1e-12, "b1");
    ExpectRelativelyNear(fit.coefficients[2], 0.5L, 1e-12, "b2");
    ExpectRelativelyNear(fit.coefficients[0], 3.0L, 1e-12, "b0");
}

TEST(SolveNormalEquations, ThreePointsOnAParabolaAreReproduced) {
    const std::vector<double> x = {-1.5, 0.25, 2.0};
    std::vector<double> y;
    for (double v : x) y.push_back(4.0 - 3.0 * v + 0.5 * v * v);
    const LeastSquaresSolution fit = Solve({x, {x[0] * x[0], x[1] * x[1], x[2] * x[2]}}, y);
    EXPECT_NEAR(fit.coefficients[0], 4.0, 1e-12);
    EXPECT_NEAR(fit.coefficients[1], -3.0, 1e-12);
    EXPECT_NEAR(fit.coefficients[2], 0.5, 1e-12);
}

TEST(SolveNormalEquations, AnExactLineGivesNoCurvature) {
    const std::vector<double> x = {0.3, 1.7, 2.2, 4.9, 5.5, 8.1};
    std::vector<double> x2, y;
    for (double v : x) {
        x2.push_back(v * v);
        y.push_back(-2.5 + 1.25 * v);
    }
    const LeastSquaresSolution fit = Solve({x, x2}, y);
    EXPECT_NEAR(fit.coefficients[2], 0.0, 1e-12);
    EXPECT_NEAR(fit.coefficients[1], 1.25, 1e-12);
    EXPECT_NEAR(fit.coefficients[0], -2.5, 1e-12);
    EXPECT_EQ(fit.droppedCount, 0);
}

TEST(SolveNormalEquations, AConstantColumnGivesTheMeanExactly) {
    const std::vector<double> x(5, 2.75);
    const std::vector<double> x2(5, 2.75 * 2.75);
    const std::vector<double> y = {1.1, 2.3, 0.7, 5.9, 3.3};
    const LeastSquaresSolution fit = Solve({x, x2}, y);
    const double mean = ((((1.1 + 2.3) + 0.7) + 5.9) + 3.3) / 5.0;
    EXPECT_EQ(fit.coefficients[1], 0.0);
    EXPECT_EQ(fit.coefficients[2], 0.0);
    EXPECT_EQ(fit.coefficients[0], mean);
    EXPECT_EQ(fit.means[3], mean);
    EXPECT_TRUE(fit.dropped[1] && fit.dropped[2]);
    EXPECT_EQ(fit.droppedCount, 2);
    // Both rows cleared: nothing of the singular matrix is left to misread.
    for (long a = 1; a <= 2; ++a)
        for (long b = 1; b <= 3; ++b) EXPECT_EQ(fit.Matrix(a, b), 0.0);
}

TEST(SolveNormalEquations, DependentColumnsAreDroppedAndTheRestIsTheFitWithoutThem) {
    Columns xs;
    std::vector<double> y;
    RandomSystem(30, 3, 5u, xs, y);
    Columns withDependent = xs;
    withDependent.push_back(xs[1]);  // 4: a duplicate of 2
    std::vector<double> sum(30);
    for (std::size_t i = 0; i < 30; ++i) sum[i] = xs[0][i] + xs[2][i];
    withDependent.push_back(sum);  // 5: the sum of 1 and 3

    const LeastSquaresSolution fit = Solve(withDependent, y);
    const std::vector<long double> reference = QrFit(xs, y);
    EXPECT_EQ(fit.droppedCount, 2);
    EXPECT_TRUE(fit.dropped[4] && fit.dropped[5]);
    EXPECT_EQ(fit.coefficients[4], 0.0);
    EXPECT_EQ(fit.coefficients[5], 0.0);
    for (std::size_t j = 0; j <= 3; ++j) {
        SCOPED_TRACE(j);
        EXPECT_FALSE(j > 0 && fit.dropped[j]);
        ExpectRelativelyNear(fit.coefficients[j], reference[j], 1e-10);
    }
}

TEST(SolveNormalEquations, MeansAreOfTheValuesGiven) {
    // The second predictor carries the squares: its mean is 14/3, not 4.
    const LeastSquaresSolution fit = Solve({{1, 2, 3}, {1, 4, 9}}, {2, 1, 5});
    EXPECT_EQ(fit.means[1], 2.0);
    EXPECT_EQ(fit.means[2], 14.0 / 3.0);
    EXPECT_EQ(fit.means[3], 8.0 / 3.0);
    EXPECT_EQ(fit.Centred(1, 2), 1.0 - 14.0 / 3.0);
    EXPECT_EQ(fit.Centred(3, 3), 5.0 - 8.0 / 3.0);
}

TEST(SolveNormalEquations, TheModelsGuardAndHandOversApply) {
    // Rows 2 and 4 hold the mean property exactly (centred 0).
    const Columns xs = {{1, 2, 4, 3, 7}, {2, 0, 1, 1, 3}, {5, 3, 3, 8, 1}};
    const std::vector<double> y = {1, 3, 4, 3, 4};
    const std::vector<double> values = Interleave(xs, y);
    long rowCalls = 0, pivotCalls = 0;
    LeastSquaresInput input;
    input.rowCount = 5;
    input.predictorCount = 3;
    input.values = values;
    input.zeroCentredResponse = 1e-6;
    input.onMatrixRow = [&] {
        ++rowCalls;
        EXPECT_EQ(pivotCalls, 0);
    };
    input.onPivot = [&] { ++pivotCalls; };
    const LeastSquaresSolution fit = SolveNormalEquations(input);
    EXPECT_EQ(rowCalls, 3);
    EXPECT_EQ(pivotCalls, 3);
    EXPECT_EQ(fit.Centred(2, 4), 1e-6);
    EXPECT_EQ(fit.Centred(4, 4), 1e-6);
    EXPECT_EQ(fit.Centred(1, 4), -2.0);

    // The guarded response is what the fit sees: the centred problem without
    // intercept, solved independently.
    Columns centred(3, std::vector<double>(5));
    std::vector<double> response(5);
    for (long i = 1; i <= 5; ++i) {
        for (long j = 1; j <= 3; ++j) centred[j - 1][i - 1] = fit.Centred(i, j);
        response[i - 1] = fit.Centred(i, 4);
    }
    const std::vector<long double> reference = QrFit(centred, response);
    for (std::size_t j = 1; j <= 3; ++j)
        ExpectRelativelyNear(fit.coefficients[j], reference[j], 1e-10);
}

TEST(SolveNormalEquations, DegenerateShapes) {
    // No predictor: the intercept is the mean.
    const LeastSquaresSolution none = Solve({}, {2, 4, 9});
    EXPECT_EQ(none.coefficients.size(), 1u);
    EXPECT_EQ(none.coefficients[0], 5.0);
    // No row: nothing to fit, no value out of thin air.
    const LeastSquaresSolution empty = Solve({{}, {}}, {});
    EXPECT_EQ(empty.droppedCount, 2);
    EXPECT_EQ(empty.coefficients[0], 0.0);
    // A data block of the wrong size is the caller's fault.
    const std::vector<double> values = {1, 2, 3};
    LeastSquaresInput input;
    input.rowCount = 2;
    input.predictorCount = 1;
    input.values = values;
    EXPECT_THROW(SolveNormalEquations(input), InternalError);
}

}  // namespace
}  // namespace talmiro
