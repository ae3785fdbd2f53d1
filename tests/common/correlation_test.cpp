#include "common/correlation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "common/progress_surface.h"
#include "common/run_state.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

using testing::TempDir;

// Writes x into column 1 and y into column 2 of rows 1..N and sets N.
void FillPairs(talmiro::Run& run, const std::vector<double>& xs, const std::vector<double>& ys) {
    run.CalibrationCount = static_cast<long>(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        run.PairTable(static_cast<long>(i) + 1, 1) = xs[i];
        run.PairTable(static_cast<long>(i) + 1, 2) = ys[i];
    }
}

// An independent calculation: Pearson's r by the one-pass raw-sum formula in
// long double, and the root-mean-square difference over N - 1.
struct Reference {
    double r;
    double see;
};

Reference Independent(const std::vector<double>& xs, const std::vector<double>& ys) {
    long double n = static_cast<long double>(xs.size());
    long double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0, sdd = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        long double x = xs[i], y = ys[i];
        sx += x;
        sy += y;
        sxx += x * x;
        syy += y * y;
        sxy += x * y;
        sdd += (x - y) * (x - y);
    }
    long double r = (n * sxy - sx * sy) / std::sqrt((n * sxx - sx * sx) * (n * syy - sy * sy));
    return {static_cast<double>(r), static_cast<double>(std::sqrt(sdd / (n - 1)))};
}

enum class Expect { NoCorrelation, Pearson };

struct CorrelationCase {
    const char* name;
    std::vector<double> xs;
    std::vector<double> ys;
    Expect expect;
};

void PrintTo(const CorrelationCase& c, std::ostream* os) {
    *os << c.name;
}

class Correlation : public ::testing::TestWithParam<CorrelationCase> {};

TEST_P(Correlation, MatchesAnIndependentCalculation) {
    const CorrelationCase& c = GetParam();
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    FillPairs(*run, c.xs, c.ys);
    // Rows beyond N belong to the caller and are not read.
    run->PairTable(static_cast<long>(c.xs.size()) + 1, 1) = 1e6;
    run->PairTable(static_cast<long>(c.xs.size()) + 1, 2) = -1e6;

    ComputeCorrelation(*run);

    Reference reference = Independent(c.xs, c.ys);
    double expectedR = c.expect == Expect::Pearson ? reference.r : 0.0;
    EXPECT_NEAR(run->CorrelationR, expectedR, 1e-12);
    EXPECT_NEAR(run->CorrelationR2, expectedR * expectedR, 1e-12);
    EXPECT_NEAR(run->CorrelationSee, reference.see, 1e-12);
    EXPECT_LE(std::fabs(run->CorrelationR), 1.0);
    EXPECT_EQ(run->CorrelationR2, run->CorrelationR * run->CorrelationR);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Correlation,
    ::testing::Values(
        // SEE: sqrt((16 + 9 + 4 + 1) / 3).
        CorrelationCase{"ConstantY", {1, 2, 3, 4}, {5, 5, 5, 5}, Expect::NoCorrelation},
        CorrelationCase{"XEqualsY", {1, 2, 3, 4}, {1, 2, 3, 4}, Expect::Pearson},
        CorrelationCase{"XIsMinusY", {1, 2, 3, 4}, {-1, -2, -3, -4}, Expect::Pearson},
        // Follows y perfectly but has mean 0: counts as constant.
        CorrelationCase{"MeanZero", {-3, -1, 1, 3}, {7, 9, 11, 13}, Expect::NoCorrelation},
        CorrelationCase{"NearlyConstantX", {1, 1, 1, 1.01}, {1, 2, 3, 4}, Expect::NoCorrelation},
        // Mean 100, population sd 2.9: cv 0.029.
        CorrelationCase{
            "CvJustBelowLimit", {97.1, 97.1, 102.9, 102.9}, {1, 2, 3, 4}, Expect::NoCorrelation},
        // Mean 100, population sd sqrt(36 / 4) = 3: cv exactly 0.03 lets r through.
        CorrelationCase{"CvAtLimit", {97, 97, 103, 103}, {1, 2, 3, 4}, Expect::Pearson},
        CorrelationCase{"TwoRowsRising", {10, 20}, {30, 50}, Expect::Pearson},
        CorrelationCase{"TwoRowsFalling", {10, 20}, {50, 30}, Expect::Pearson},
        CorrelationCase{
            "Scattered", {1.5, 2.7, 3.1, 4.8, 6.0}, {2.1, 2.9, 3.7, 5.2, 5.9}, Expect::Pearson},
        CorrelationCase{
            "NegativeMeans", {-1.2, -3.4, -2.2, -5.0}, {-10, -31, -19, -52}, Expect::Pearson}));

TEST(Correlation, WorkedValues) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());

    FillPairs(*run, {1, 2, 3, 4}, {-1, -2, -3, -4});
    ComputeCorrelation(*run);
    EXPECT_DOUBLE_EQ(run->CorrelationR, -1.0);
    EXPECT_DOUBLE_EQ(run->CorrelationR2, 1.0);
    EXPECT_DOUBLE_EQ(run->CorrelationSee, std::sqrt(40.0));  // sqrt((4 + 16 + 36 + 64) / 3)

    // The exact limit itself: sqrt(36 / 4) / 100 is the double 0.03.
    ASSERT_EQ(std::sqrt(36.0 / 4.0) / 100.0, kCoefficientOfVariationLimit);
    FillPairs(*run, {97, 97, 103, 103}, {1, 2, 3, 4});
    ComputeCorrelation(*run);
    // Sxy = 12, Sxx = 36, Syy = 5.
    EXPECT_DOUBLE_EQ(run->CorrelationR, 12.0 / std::sqrt(180.0));

    FillPairs(*run, {10, 20}, {30, 50});
    ComputeCorrelation(*run);
    EXPECT_DOUBLE_EQ(run->CorrelationR, 1.0);
    EXPECT_DOUBLE_EQ(run->CorrelationSee, std::sqrt(1300.0));  // 20^2 + 30^2 over 1
}

TEST(Correlation, EmptyCellsCountAsZero) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    // Row 2 of x and row 3 of y are never written.
    run->CalibrationCount = 4;
    run->PairTable(1, 1) = 5;
    run->PairTable(3, 1) = 2;
    run->PairTable(4, 1) = 9;
    run->PairTable(1, 2) = 4;
    run->PairTable(2, 2) = 1;
    run->PairTable(4, 2) = 8;
    ComputeCorrelation(*run);
    Reference reference = Independent({5, 0, 2, 9}, {4, 1, 0, 8});
    EXPECT_NEAR(run->CorrelationR, reference.r, 1e-12);
    EXPECT_NEAR(run->CorrelationSee, reference.see, 1e-12);
    // The table itself is left as it was.
    EXPECT_EQ(run->PairTable(2, 1), 0.0);
    EXPECT_EQ(run->PairTable(4, 2), 8.0);
}

TEST(Correlation, FewerThanTwoRowsGiveZeroEverywhere) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    for (long n : {1L, 0L}) {
        run->CorrelationR = run->CorrelationR2 = run->CorrelationSee = 0.5;
        run->CalibrationCount = n;
        run->PairTable(1, 1) = 3;
        run->PairTable(1, 2) = 7;
        ComputeCorrelation(*run);
        EXPECT_EQ(run->CorrelationR, 0.0) << n;
        EXPECT_EQ(run->CorrelationR2, 0.0) << n;
        EXPECT_EQ(run->CorrelationSee, 0.0) << n;
    }
}

TEST(Correlation, RoundingNeverPushesRPastOne) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    // Perfectly correlated columns x = a y + b.  For some of them the
    // textbook expression Sxy / sqrt(Sxx Syy) evaluates to just above 1 in
    // double; the loop checks that such cases occur, so the test bites.
    int overshoots = 0;
    for (int k = 1; k <= 400; ++k) {
        std::vector<double> xs, ys;
        for (int i = 1; i <= 7; ++i) {
            ys.push_back(0.037 * k * i + 0.1);
            xs.push_back(ys.back() * (1.0 + 0.013 * k) + 0.7);
        }
        double mx = 0, my = 0;
        for (int i = 0; i < 7; ++i) mx += xs[i], my += ys[i];
        mx /= 7, my /= 7;
        double sxy = 0, sxx = 0, syy = 0;
        for (int i = 0; i < 7; ++i) {
            sxy += (xs[i] - mx) * (ys[i] - my);
            syy += (ys[i] - my) * (ys[i] - my);
            sxx += (xs[i] - mx) * (xs[i] - mx);
        }
        if (sxy / std::sqrt(sxx * syy) > 1.0) ++overshoots;

        FillPairs(*run, xs, ys);
        ComputeCorrelation(*run);
        ASSERT_LE(run->CorrelationR, 1.0) << k;
        ASSERT_LE(run->CorrelationR2, 1.0) << k;
        ASSERT_NEAR(run->CorrelationR, 1.0, 1e-12) << k;
    }
    EXPECT_GT(overshoots, 0);
}

TEST(Correlation, HugeValuesGiveNoInfinityOrNan) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    FillPairs(*run, {1e200, 3e200, 2e200}, {1e200, -3e200, 5e200});
    ComputeCorrelation(*run);
    EXPECT_TRUE(std::isfinite(run->CorrelationR));
    EXPECT_TRUE(std::isfinite(run->CorrelationR2));
    EXPECT_TRUE(std::isfinite(run->CorrelationSee));
}

TEST(Correlation, HandsControlToTheEventLoopOncePerCall) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    RecordingProgress progress;
    run->Progress = &progress;
    FillPairs(*run, {1, 2, 3}, {3, 1, 2});
    ComputeCorrelation(*run);
    ComputeCorrelation(*run);
    run->CalibrationCount = 1;
    ComputeCorrelation(*run);
    EXPECT_EQ(run->EventHandOvers(), 3u);
    // The window sees the first hand-over and then every 256th: the 257th
    // correlation is the next one it sees.
    EXPECT_EQ(progress.DoEventsCount(), 1);
    for (int k = 4; k <= 256; ++k) ComputeCorrelation(*run);
    EXPECT_EQ(progress.DoEventsCount(), 1);
    ComputeCorrelation(*run);
    EXPECT_EQ(progress.DoEventsCount(), 2);
}

TEST(Correlation, AllCalibrationRowsOfTheTableCanBeUsed) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    std::vector<double> xs, ys;
    for (long i = 1; i <= kMaxMoleculeLines; ++i) {
        xs.push_back(static_cast<double>(i % 17) + 1);
        ys.push_back(static_cast<double>(i % 13) + 2 * xs.back());
    }
    FillPairs(*run, xs, ys);
    ComputeCorrelation(*run);
    Reference reference = Independent(xs, ys);
    EXPECT_NEAR(run->CorrelationR, reference.r, 1e-12);
    EXPECT_NEAR(run->CorrelationSee, reference.see, 1e-12);
}

// The screenings' correlation, one by one and in batches, must give
// ComputeCorrelation's r bit for bit:
// a pair kept or dropped at the threshold must not depend on which of the
// two computed it.
TEST(FixedYCorrelation, GivesComputeCorrelationsRBitForBit) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    RecordingProgress progress;
    run->Progress = &progress;
    auto compare = [&](const std::vector<double>& xs, const std::vector<double>& ys) {
        const FixedYCorrelation fixed(ys.data(), static_cast<long>(ys.size()));
        FillPairs(*run, xs, ys);
        ComputeCorrelation(*run);
        const double r = fixed.R(xs.data());
        // Bitwise: 0 and -0 or two NaNs would pass a plain comparison.
        ASSERT_EQ(std::signbit(r), std::signbit(run->CorrelationR));
        ASSERT_EQ(r, run->CorrelationR);
        ASSERT_EQ(r * r, run->CorrelationR2);

        // The same candidate in one lane of a batch, other candidates in
        // the lanes beside it.
        constexpr int kBatch = FixedYCorrelation::kBatch;
        const int lane = static_cast<int>(xs.size() % kBatch);
        std::vector<double> batch(xs.size() * kBatch);
        for (std::size_t i = 0; i < xs.size(); ++i)
            for (int j = 0; j < kBatch; ++j)
                batch[i * kBatch + j] =
                    j == lane ? xs[i] : xs[i] * (j + 2) - static_cast<double>(i);
        double rs[kBatch];
        fixed.RBatch(batch.data(), rs);
        ASSERT_EQ(std::signbit(rs[lane]), std::signbit(run->CorrelationR));
        ASSERT_EQ(rs[lane], run->CorrelationR);
    };

    // 500 random pairs of columns, as sums and as products, against one
    // property, with row counts from 2 to 300.
    std::mt19937_64 random(500);
    std::normal_distribution<double> value(3.0, 2.0);
    for (int pair = 0; pair < 500; ++pair) {
        const std::size_t n = 2 + static_cast<std::size_t>(pair % 299);
        std::vector<double> a(n), b(n), y(n), x(n);
        for (std::size_t i = 0; i < n; ++i) {
            a[i] = value(random);
            b[i] = value(random) * (pair % 7);
            // Some pairs follow the property closely.
            y[i] = pair % 3 == 0 ? a[i] + b[i] + 0.1 * value(random) : value(random);
        }
        for (std::size_t i = 0; i < n; ++i) x[i] = pair % 2 == 0 ? a[i] + b[i] : a[i] * b[i];
        compare(x, y);
    }

    // The edges: constant, mean 0, the coefficient-of-variation limit,
    // perfect fits, huge and overflowing values, a constant property.
    compare({1, 2, 3, 4}, {5, 5, 5, 5});
    compare({-3, -1, 1, 3}, {7, 9, 11, 13});
    compare({7, 9, 11, 13}, {-3, -1, 1, 3});
    compare({97, 97, 103, 103}, {1, 2, 3, 4});
    compare({97.1, 97.1, 102.9, 102.9}, {1, 2, 3, 4});
    compare({1, 2, 3, 4}, {-1, -2, -3, -4});
    compare({10, 20}, {30, 50});
    compare({1e200, 3e200, 2e200}, {1e200, -3e200, 5e200});
    compare({1e300, -1e300, 1e300}, {1, 2, 3});
    compare({1e200 * 1e200, 1, 2}, {1, 2, 3});
    compare({1e-300, 2e-300, 4e-300}, {1, 2, 3});
    compare({2, 1}, {1, 1});
    const FixedYCorrelation single(std::vector<double>{4}.data(), 1);
    EXPECT_EQ(single.R(std::vector<double>{9}.data()), 0.0);
    // It hands nothing to the event loop: the caller does, once per pair.
    EXPECT_EQ(run->EventHandOvers(), 512u);
}

}  // namespace
}  // namespace talmiro
