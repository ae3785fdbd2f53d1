#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talmiro {

struct Run;

// x * 10 rounded to the nearest whole number, halves away from zero, times
// 0.1: the rounding of the F line.
double Round1(double x);

// How well a linear model's rounded predictions reproduce the rounded
// measured properties over the calibration rows 1..N.  A measure without a
// value (a division by 0) is left empty and printed "undefined"; it never
// takes the value of an earlier fit.
struct ModelQuality {
    std::optional<double> r;         // CorrelationR
    std::optional<double> rSquared;  // CorrelationR2 = r * r
    std::optional<double> see;       // CorrelationSee: sqrt(sum (y - x)^2 / (N - 1))
    // F = r² (N - k) / (k (1 - r²)); none when k = 0 or r² = 1.
    std::optional<double> fisherF;
    // QStatistic: Q = r² (1 - k / N).
    std::optional<double> q;
    // Quality = (1 - MinRSquared) / (1 - r²); none when r² = 1.
    std::optional<double> quality;
};

// The quality measures of a fit with `predictorCount` predictors.  The
// caller has put the predictions, rounded with Round4, into PairTable column
// 1 and the measured properties, rounded alike, into column 2 of rows
// 1..N; this correlates them once (ComputeCorrelation, which sets the
// correlation results and hands control to the event loop) and derives F, Q
// and Quality.  FisherF takes F, or 0 when F has no value.  The measures
// are defined here with SEE over N - 1, F with N - k and Q = r² (1 - k/N),
// not the textbook N - k - 1, and the report prints them as defined.
ModelQuality ComputeModelQuality(Run& run, long predictorCount);

// A value rounded for a report line or a model's predictions: none when
// the value does not exist or is not finite; a finite value so large that
// the rounding overflows is kept, having no decimals left to round.
std::optional<double> RoundedValue(std::optional<double> value, double (*round)(double));

// Number text of a report line: LocaleNumberText, or "undefined" for a value
// that does not exist or is not finite.
std::string ModelNumberText(std::optional<double> value);

// The quality part of a model's report block, for the model named `model`
// ("frg", "qsc"):
//   (empty), "The quality of '<model>' as QSPR:", (empty),
//   "r = ", "r2 = ", "SEE = " (Round4), "F = " (Round1), "Q = " (Round4),
//   (empty), "The quality of '<model>' as descriptor:", (empty),
//   "Quality = " (Round4),
// every number joined to its text without a blank.
std::vector<std::string> ModelQualityLines(const ModelQuality& quality, std::string_view model);

}  // namespace talmiro
