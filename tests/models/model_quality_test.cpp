/*
 * Tests the model-quality measures: Round1's rounding to one decimal, ComputeModelQuality over the
 * prediction and measurement pairs in PairTable, the report lines from ModelQualityLines, and how
 * values without a result are handled. Fill must set CalibrationCount and PairTable before
 * ComputeModelQuality reads them, and that computation also stores F in run.FisherF.
 */
#include "models/model_quality.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/run_state.h"

namespace talmiro {
namespace {

TEST(ModelQuality, Round1RoundsHalvesAwayFromZero) {
    // Halves go away from zero in both signs (0.25 to 0.3, -0.25 to -0.3), and 0.04 falls to 0.
    const std::pair<double, double> cases[] = {
        {0.25, 0.3}, {-0.25, -0.3}, {149.27305, 149.3}, {0.04, 0.0}, {12.0, 12.0}};
    for (const auto& [x, expected] : cases) EXPECT_NEAR(Round1(x), expected, 1e-12) << x;
}

// Predictions x and measured values y in PairTable, as a model leaves them.
void Fill(Run& run, const std::vector<double>& x, const std::vector<double>& y) {
    // CalibrationCount sets how many 1-based PairTable rows the measures read.
    run.CalibrationCount = static_cast<long>(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        run.PairTable(static_cast<long>(i) + 1, 1) = x[i];
        run.PairTable(static_cast<long>(i) + 1, 2) = y[i];
    }
}

// x = 1, 2, 3, 4 against y = 1, 3, 2, 4: r = 0.8 by hand (sxy = 4, sxx =
// syy = 5), SEE = sqrt(2 / 3); with k = 2 of N = 4: F = 0.64 * 2 / (2 *
// 0.36), Q = 0.64 * 0.5, Quality = 0.8 / 0.36.
TEST(ModelQuality, MeasuresOfAFit) {
    talmiro::Run run;
    run.MinRSquared = 0.2;
    Fill(run, {1, 2, 3, 4}, {1, 3, 2, 4});
    const ModelQuality q = ComputeModelQuality(run, 2);
    ASSERT_TRUE(q.r && q.rSquared && q.see && q.fisherF && q.q && q.quality);
    EXPECT_NEAR(*q.r, 0.8, 1e-15);
    EXPECT_NEAR(*q.rSquared, 0.64, 1e-15);
    EXPECT_NEAR(*q.see, std::sqrt(2.0 / 3.0), 1e-15);
    EXPECT_NEAR(*q.fisherF, 0.64 * 2 / (2 * 0.36), 1e-12);
    EXPECT_NEAR(*q.q, 0.32, 1e-15);
    EXPECT_NEAR(*q.quality, 0.8 / 0.36, 1e-12);
    // F is also written back into the run.
    EXPECT_EQ(run.FisherF, *q.fisherF);
    EXPECT_EQ(
        ModelQualityLines(q, "qsc"),
        (std::vector<std::string>{"", "The quality of 'qsc' as QSPR:", "", "r = 0.8", "r2 = 0.64",
                                  "SEE = 0.8165", "F = 1.8", "Q = 0.32", "",
                                  "The quality of 'qsc' as descriptor:", "", "Quality = 2.2222"}));
}

TEST(ModelQuality, FAndQualityHaveNoValueWhereTheirDivisorIsZero) {
    talmiro::Run run;
    run.MinRSquared = 0.2;
    Fill(run, {1, 2, 3, 4}, {1, 3, 2, 4});
    // A preset 7 shows that an undefined F resets the run's F to 0 rather than leaving it.
    run.FisherF = 7.0;
    // With k = 0, F's divisor k(1 - r²) is zero, while Quality, r / (1 - r²), stays defined.
    ModelQuality q = ComputeModelQuality(run, 0);  // k = 0
    EXPECT_FALSE(q.fisherF);
    EXPECT_TRUE(q.quality);
    EXPECT_EQ(run.FisherF, 0.0);

    // Now 1 - r² is zero, so neither F nor Quality has a value.
    Fill(run, {1, 2, 3, 4}, {1, 2, 3, 4});  // r² = 1
    q = ComputeModelQuality(run, 1);
    EXPECT_FALSE(q.fisherF);
    EXPECT_FALSE(q.quality);
    const std::vector<std::string> lines = ModelQualityLines(q, "frg");
    // Indexes 6 and 11 are the F and Quality lines in the layout shown above.
    EXPECT_EQ(lines[6], "F = undefined");
    EXPECT_EQ(lines[11], "Quality = undefined");
}

TEST(ModelQuality, RoundedValueKeepsWhatCannotBeRounded) {
    EXPECT_FALSE(RoundedValue(std::nullopt, Round1));
    EXPECT_FALSE(RoundedValue(std::numeric_limits<double>::quiet_NaN(), Round1));
    // NaN gives no value, while a value too large to round comes back as given.
    EXPECT_EQ(RoundedValue(1.7e308, Round1), 1.7e308);
    EXPECT_EQ(ModelNumberText(std::numeric_limits<double>::infinity()), "undefined");
}

}  // namespace
}  // namespace talmiro
