#include "models/frg_model.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "common/number_rules.h"
#include "common/run_state.h"
#include "models/fragment_ranking.h"
#include "models/linear_model.h"
#include "models/model_quality.h"
#include "models/report_text.h"

namespace talmiro {

namespace {

// A fragment column counts as a predictor candidate when some calibration
// molecule holds more than this percent of it (the ranking's presence
// threshold).
constexpr double kPredictorPercent = 0.05;
constexpr std::size_t kLabelField = 30;

// Only cells the registry wrote can show the fragment: every other percent
// holds the molecule's absent percent, which for a very light molecule
// exceeds the threshold without the molecule having the fragment.
bool PassesPercentTest(const Run& run, long column) {
    for (long r = 1; r <= run.CalibrationCount; ++r)
        if (RegistryFoundFragment(run, r, column) &&
            run.FragmentPercents(r, column).Number() > kPredictorPercent)
            return true;
    return false;
}

std::vector<std::string> ModelLines(const Run& run, const LeastSquaresSolution& fit, long k) {
    const long labelRow = FragmentLabelRow(run.CalibrationCount + run.PredictionCount);
    std::vector<std::string> lines;
    lines.push_back("QSPR of molecular fragments ('frg' descriptor) includes " +
                    LocaleNumberText(k) + " predictors.");
    lines.push_back("");
    lines.push_back("Intercept = " + ModelNumberText(RoundedValue(fit.coefficients[0], Round4)));
    lines.push_back("");
    for (long j = 1; j <= k; ++j)
        lines.push_back(
            "   " + PadToField(run.FragmentPercents(labelRow, j).Text(), kLabelField) +
            " weighting factor = " +
            ModelNumberText(RoundedValue(fit.coefficients[static_cast<std::size_t>(j)], Round4)));
    return lines;
}

}  // namespace

long CountFrgPredictors(const Run& run) {
    long count = 0;
    for (long c = 1; c <= run.FragmentCount; ++c)
        if (PassesPercentTest(run, c)) ++count;
    long k = std::min(count, kMaxPredictors);
    const double n = static_cast<double>(run.CalibrationCount);
    const double limit = n - std::sqrt(n);
    if (static_cast<double>(k) > limit) k = static_cast<long>(std::floor(limit + 0.5));
    return std::max(k, 0L);
}

void ComputeFrgDescriptor(Run& run) {
    run.FrgDesWritten = false;
    const long k = CountFrgPredictors(run);
    run.FrgPredictorCount = k;

    FitAndReportLinearModel(
        run, run.FragmentPercents, k, "frg", run.FrgDesWritten,
        [&run, k](const LeastSquaresSolution& fit) { return ModelLines(run, fit, k); });
}

}  // namespace talmiro
