/*
 * Checks two run-set-up steps against worked values, each case on a fresh run made in its own
 * temporary folder. SetRunParameters derives the fragment limit and the R-squared threshold from
 * CalibrationCount and leaves the probe distances and overlap count at fixed values. StoreOptions
 * reads the window's probe-range texts, which are clamped and ordered, and its five check boxes,
 * which become separate flags.
 */
#include "shell/run_parameters.h"

#include <gtest/gtest.h>

#include "common/run_state.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

using testing::TempDir;

// One count and the two values SetRunParameters must derive from it.
struct ParameterCase {
    long n;
    int maxFragments;
    double minRSquared;
};

// Names a failing case by its count alone, for example "N=1500", in the test output.
void PrintTo(const ParameterCase& c, std::ostream* os) {
    *os << "N=" << c.n;
}

class RunParameters : public ::testing::TestWithParam<ParameterCase> {};

// Expected values worked by hand from the formulas:
//   N=2:    log2 2 = 1, floor(1.5) = 1 -> clamp 2;   10000 ln2/2 = 3465.74 -> 3466 -> 0.3466
//   N=10:   log2 10 = 3.32 -> 3;                  10000 ln10/10 = 2302.59 -> 2303 -> 0.2303
//   N=100:  log2 100 = 6.64 -> 7;                 10000 ln100/100 = 460.52 -> 461 -> 0.0461
//   N=1000: log2 1000 = 9.97 -> 10;               10000 ln1000/1000 = 69.08 -> 69 -> 0.0069
//   N=1500: log2 1500 = 10.55 -> 11 -> clamp 10;  10000 ln1500/1500 = 48.76 -> 49 -> 0.0049
//           -> clamp 0.005
//   N=1:    ln 1 = 0: both lower clamps.
TEST_P(RunParameters, FollowFromTheCalibrationCount) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    // Only the count is set before the call, so every derived value rests on it alone.
    run->CalibrationCount = GetParam().n;
    SetRunParameters(*run);
    EXPECT_EQ(run->MaxSignificantFragments, GetParam().maxFragments);
    // Tolerates last-place rounding, so the four-decimal values worked above match.
    EXPECT_DOUBLE_EQ(run->MinRSquared, GetParam().minRSquared);
    // Exact equality: the probe threshold takes MinRSquared's value as it stands.
    EXPECT_EQ(run->ProbeSearchThreshold, run->MinRSquared);
    // These fixed values hold for every count listed, the clamped ones included.
    EXPECT_EQ(run->ProbeDistanceMin, 1.8);
    EXPECT_EQ(run->ProbeDistanceMax, 6.2);
    EXPECT_EQ(run->OverlappedAtomCount, 20);
}

INSTANTIATE_TEST_SUITE_P(Counts, RunParameters,
                         ::testing::Values(ParameterCase{1, 2, 0.005}, ParameterCase{2, 2, 0.3466},
                                           ParameterCase{10, 3, 0.2303},
                                           ParameterCase{100, 7, 0.0461},
                                           ParameterCase{1000, 10, 0.0069},
                                           ParameterCase{1500, 10, 0.005},
                                           // No calibration molecule: no logarithm of 0.
                                           ParameterCase{0, 2, 0.005}));

// Raw texts as typed in the window, and the distances they must store.
struct RangeCase {
    const char* lower;
    const char* upper;
    double min;
    double max;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << '"' << c.lower << "\" / \"" << c.upper << '"';
}

class ProbeRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ProbeRange, IsReadClampedAndOrdered) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    OptionsInput input;
    input.lowerText = GetParam().lower;
    input.upperText = GetParam().upper;
    // Per the cases, each text's leading number, blanks left out, is clamped to 1.8..6.2, then the
    // ends are ordered.
    StoreOptions(*run, input);
    EXPECT_DOUBLE_EQ(run->ProbeDistanceMin, GetParam().min);
    EXPECT_DOUBLE_EQ(run->ProbeDistanceMax, GetParam().max);
}

// Trace of the last case: 9 clamps to 6.2 and "abc" reads 0, which clamps to 1.8, so no swap is
// needed.
INSTANTIATE_TEST_SUITE_P(
    Texts, ProbeRange,
    ::testing::Values(RangeCase{" 1.8", " 6.2", 1.8, 6.2},  // the window's defaults
                      RangeCase{"abc", "7", 1.8, 6.2},      // no number -> 0 -> 1.8; 7 -> 6.2
                      RangeCase{"2.5x", "3 .5", 2.5, 3.5},  // leading number; blanks left out
                      RangeCase{"-3", "", 1.8, 1.8},        // negative and empty -> 1.8
                      RangeCase{"5", "3", 3.0, 5.0},        // reversed ends are swapped
                      RangeCase{"9", "abc", 1.8, 6.2}));    // swapped after the clamp

TEST(Options, EachCheckBoxSetsItsOwnFlag) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    // Checks map in order to the five flags checked below.
    OptionsInput input{{true, false, true, false, true}, " 1.8", " 6.2"};
    StoreOptions(*run, input);
    EXPECT_EQ(run->OptWmParabolics, 1);
    EXPECT_EQ(run->OptWmSumsProducts, 0);
    EXPECT_EQ(run->Opt3D, 1);
    EXPECT_EQ(run->Opt3DSumsProducts, 0);
    EXPECT_EQ(run->Opt3DParabolics, 1);

    // Check4 ticked with Check3 unticked is stored as ticked.
    input.checks = {false, true, false, true, false};
    // A second store on the same run flips every flag, so no earlier value may survive.
    StoreOptions(*run, input);
    EXPECT_EQ(run->OptWmParabolics, 0);
    EXPECT_EQ(run->OptWmSumsProducts, 1);
    EXPECT_EQ(run->Opt3D, 0);
    EXPECT_EQ(run->Opt3DSumsProducts, 1);
    EXPECT_EQ(run->Opt3DParabolics, 0);
}

}  // namespace
}  // namespace talmiro
