#pragma once

namespace talmiro {

struct Run;

// A column whose population standard deviation over |mean| is below this
// (or whose mean is 0) gets no correlation.
inline constexpr double kCoefficientOfVariationLimit = 0.03;

// Correlates PairTable column 1 (x) with column 2 (y) over rows
// 1..CalibrationCount and sets CorrelationR, CorrelationR2 and
// CorrelationSee (the root-mean-square difference of the columns over
// N - 1).  Fewer than two rows give 0 for all three.  Hands control to the
// event loop once per call.
void ComputeCorrelation(Run& run);

}  // namespace talmiro
