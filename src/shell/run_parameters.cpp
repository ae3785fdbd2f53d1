#include "shell/run_parameters.h"

#include <cmath>
#include <utility>

#include "common/number_rules.h"
#include "common/run_state.h"

namespace talmiro {

namespace {

constexpr int kMinSignificantFragments = 2;
constexpr int kMaxSignificantFragments = 10;
constexpr double kMinRSquaredLow = 0.005;
constexpr double kMinRSquaredHigh = 0.4;
constexpr double kProbeDistanceLow = 1.8;   // angstroms
constexpr double kProbeDistanceHigh = 6.2;  // angstroms
// Reference atoms the alignment uses during the whole-molecule passes.
constexpr int kWholeMoleculeOverlappedAtoms = 20;

double ClampedProbeDistance(const std::string& text) {
    double value = LeadingNumberValue(text);
    if (value > kProbeDistanceHigh) value = kProbeDistanceHigh;
    if (value < kProbeDistanceLow) value = kProbeDistanceLow;
    return value;
}

}  // namespace

void SetRunParameters(Run& run) {
    const long n = run.CalibrationCount;
    // The table reader refuses tables without calibration molecules; should
    // one get here anyway, it is treated like a single molecule (ln 1 = 0:
    // both lower clamps) instead of taking the logarithm of 0.
    const double count = n >= 1 ? static_cast<double>(n) : 1.0;
    const double lnN = std::log(count);

    double fragments = std::floor(lnN / std::log(2.0) + 0.5);
    if (fragments > kMaxSignificantFragments) fragments = kMaxSignificantFragments;
    if (fragments < kMinSignificantFragments) fragments = kMinSignificantFragments;
    run.MaxSignificantFragments = static_cast<int>(fragments);

    double minRSquared = std::floor(10000.0 * lnN / count + 0.5) * 0.0001;
    if (minRSquared > kMinRSquaredHigh) minRSquared = kMinRSquaredHigh;
    if (minRSquared < kMinRSquaredLow) minRSquared = kMinRSquaredLow;
    run.MinRSquared = minRSquared;
    run.ProbeSearchThreshold = minRSquared;

    run.ProbeDistanceMin = kProbeDistanceLow;
    run.ProbeDistanceMax = kProbeDistanceHigh;
    run.OverlappedAtomCount = kWholeMoleculeOverlappedAtoms;
}

void StoreOptions(Run& run, const OptionsInput& input) {
    run.ProbeDistanceMin = ClampedProbeDistance(input.lowerText);
    run.ProbeDistanceMax = ClampedProbeDistance(input.upperText);
    // A reversed range would leave the probe distance search nothing to try
    // and collapse the 3-D grid; the user plainly meant the two ends.
    if (run.ProbeDistanceMin > run.ProbeDistanceMax)
        std::swap(run.ProbeDistanceMin, run.ProbeDistanceMax);

    run.OptWmParabolics = input.checks[0] ? 1 : 0;
    run.OptWmSumsProducts = input.checks[1] ? 1 : 0;
    run.Opt3D = input.checks[2] ? 1 : 0;
    run.Opt3DSumsProducts = input.checks[3] ? 1 : 0;
    run.Opt3DParabolics = input.checks[4] ? 1 : 0;
}

}  // namespace talmiro
