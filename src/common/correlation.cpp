#include "common/correlation.h"

#include <cmath>
#include <cstddef>

#include "common/run_state.h"

namespace talmiro {

namespace {

struct CorrelationResult {
    double r = 0.0;
    double see = 0.0;
};

// rows points at column 0 of row 1; each row holds stride doubles, x in
// column 1 and y in column 2.  n >= 2.
CorrelationResult Correlate(const double* rows, std::size_t stride, long n) {
    double sumX = 0.0, sumY = 0.0;
    const double* row = rows;
    for (long i = 0; i < n; ++i, row += stride) {
        sumX += row[1];
        sumY += row[2];
    }
    const double count = static_cast<double>(n);
    const double meanX = sumX / count;
    const double meanY = sumY / count;

    double sxy = 0.0, syy = 0.0, sxx = 0.0, sdd = 0.0;
    row = rows;
    for (long i = 0; i < n; ++i, row += stride) {
        const double dx = row[1] - meanX;
        const double dy = row[2] - meanY;
        const double d = row[1] - row[2];
        sxy += dx * dy;
        syy += dy * dy;
        sxx += dx * dx;
        sdd += d * d;
    }

    CorrelationResult result;
    result.see = std::sqrt(sdd / (count - 1.0));

    const double sdX = std::sqrt(std::fabs(sxx) / count);
    const double sdY = std::sqrt(std::fabs(syy) / count);
    // A mean of exactly 0 counts as a constant column, whatever its spread.
    const double cvX = meanX != 0.0 ? sdX / std::fabs(meanX) : 0.0;
    const double cvY = meanY != 0.0 ? sdY / std::fabs(meanY) : 0.0;
    if (cvX < kCoefficientOfVariationLimit || cvY < kCoefficientOfVariationLimit) return result;

    const double spread = sxx * syy;
    if (!(spread > 0.0)) return result;
    double r =
        std::isfinite(spread) ? sxy / std::sqrt(spread) : sxy / (std::sqrt(sxx) * std::sqrt(syy));
    // Rounding can push a perfect correlation a hair past 1.
    if (r > 1.0) r = 1.0;
    if (r < -1.0) r = -1.0;
    // Columns so large that their sums overflow have no usable r.
    if (std::isfinite(r)) result.r = r;
    return result;
}

}  // namespace

void ComputeCorrelation(Run& run) {
    const long n = run.CalibrationCount;
    CorrelationResult result;
    if (n >= 2) {
        Table2<double>& pairs = run.PairTable;
        // Both ends through the bounds check once; the rows in between are
        // contiguous, so the two passes read them through a plain pointer.
        const double* rows = &pairs(1, 0);
        (void)pairs(n, 2);
        result = Correlate(rows, static_cast<std::size_t>(pairs.LastColumn() + 1), n);
    }
    run.CorrelationR = result.r;
    run.CorrelationR2 = result.r * result.r;
    // Overflowing columns give no usable SEE either; 0 keeps infinity out of
    // the report.
    run.CorrelationSee = std::isfinite(result.see) ? result.see : 0.0;
    run.DoEvents();
}

}  // namespace talmiro
