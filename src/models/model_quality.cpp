/*
 * Turns the correlation of PairTable's prediction and property columns into a linear model's
 * quality measures and its report lines. A missing or non-finite value stays an empty optional and
 * prints as "undefined". ComputeModelQuality must run after the caller has filled PairTable, and
 * it writes FisherF into the Run.
 */
#include "models/model_quality.h"

#include <cmath>

#include "common/correlation.h"
#include "common/number_rules.h"
#include "common/run_state.h"

namespace talmiro {

namespace {

std::optional<double> Finite(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> RoundedValue(std::optional<double> value, double (*round)(double)) {
    if (!value || !std::isfinite(*value)) return std::nullopt;
    const double rounded = round(*value);
    return std::isfinite(rounded) ? rounded : *value;
}

double Round1(double x) {
    // For example, 12.35 becomes 123.5, which rounds to 124, giving about 12.4.
    return std::round(x * 10.0) * 0.1;
}

ModelQuality ComputeModelQuality(Run& run, long predictorCount) {
    ComputeCorrelation(run);
    const double n = static_cast<double>(run.CalibrationCount);
    const double k = static_cast<double>(predictorCount);
    const double rSquared = run.CorrelationR2;

    ModelQuality quality;
    quality.r = Finite(run.CorrelationR);
    quality.rSquared = Finite(rSquared);
    quality.see = Finite(run.CorrelationSee);
    // The explicit tests keep a division by 0 from ever producing a value.
    if (predictorCount > 0 && rSquared != 1.0)
        quality.fisherF = Finite(rSquared * (n - k) / (k * (1.0 - rSquared)));
    // With the same numbers, Q = 0.81 · (1 − 2/20) = 0.729.
    if (run.CalibrationCount > 0) quality.q = Finite(rSquared * (1.0 - k / n));
    // With MinRSquared 0.5 and r² 0.81, Quality = 0.5 / 0.19 ≈ 2.63.
    if (rSquared != 1.0) quality.quality = Finite((1.0 - run.MinRSquared) / (1.0 - rSquared));
    run.FisherF = quality.fisherF.value_or(0.0);
    return quality;
}

std::string ModelNumberText(std::optional<double> value) {
    if (!value || !std::isfinite(*value)) return "undefined";
    return LocaleNumberText(*value);
}

std::vector<std::string> ModelQualityLines(const ModelQuality& quality, std::string_view model) {
    const std::string name(model);
    return {"",
            "The quality of '" + name + "' as QSPR:",
            "",
            "r = " + ModelNumberText(RoundedValue(quality.r, Round4)),
            "r2 = " + ModelNumberText(RoundedValue(quality.rSquared, Round4)),
            "SEE = " + ModelNumberText(RoundedValue(quality.see, Round4)),
            "F = " + ModelNumberText(RoundedValue(quality.fisherF, Round1)),
            "Q = " + ModelNumberText(RoundedValue(quality.q, Round4)),
            "",
            "The quality of '" + name + "' as descriptor:",
            "",
            "Quality = " + ModelNumberText(RoundedValue(quality.quality, Round4))};
}

}  // namespace talmiro
