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

// The coefficient of variation of a column from its mean and its sum of
// squared deviations: the population standard deviation over |mean|.  A mean
// of exactly 0 counts as a constant column, whatever its spread.
double CoefficientOfVariation(double mean, double squares, double count) {
    const double sd = std::sqrt(std::fabs(squares) / count);
    return mean != 0.0 ? sd / std::fabs(mean) : 0.0;
}

// r from the sums of a correlation over count >= 2 rows: the x side's mean
// and sums, the y side's coefficient of variation and sum of squares.  Every
// correlation, one at a time or against a fixed y, ends here.
double RFromSums(double count, double meanX, double sxx, double sxy, double cvY, double syy) {
    const double cvX = CoefficientOfVariation(meanX, sxx, count);
    if (cvX < kCoefficientOfVariationLimit || cvY < kCoefficientOfVariationLimit) return 0.0;
    const double spread = sxx * syy;
    if (!(spread > 0.0)) return 0.0;
    double r =
        std::isfinite(spread) ? sxy / std::sqrt(spread) : sxy / (std::sqrt(sxx) * std::sqrt(syy));
    // Rounding can push a perfect correlation a hair past 1.
    if (r > 1.0) r = 1.0;
    if (r < -1.0) r = -1.0;
    // Columns so large that their sums overflow have no usable r.
    return std::isfinite(r) ? r : 0.0;
}

// rows points at column 0 of row 1; each row holds stride doubles, x in
// column 1 and y in column 2.  n >= 2.  FixedYCorrelation takes the same
// sums in the same order: change both together.
CorrelationResult Correlate(const double* rows, std::size_t stride, long n) {
    double sumX = 0.0, sumY = 0.0;
    const double* row = rows;
    for (long i = 0; i < n; ++i, row += stride) {
        sumX += row[kPairX];
        sumY += row[kPairY];
    }
    const double count = static_cast<double>(n);
    const double meanX = sumX / count;
    const double meanY = sumY / count;

    double sxy = 0.0, syy = 0.0, sxx = 0.0, sdd = 0.0;
    row = rows;
    for (long i = 0; i < n; ++i, row += stride) {
        const double dx = row[kPairX] - meanX;
        const double dy = row[kPairY] - meanY;
        const double d = row[kPairX] - row[kPairY];
        sxy += dx * dy;
        syy += dy * dy;
        sxx += dx * dx;
        sdd += d * d;
    }

    CorrelationResult result;
    result.see = std::sqrt(sdd / (count - 1.0));
    result.r = RFromSums(count, meanX, sxx, sxy, CoefficientOfVariation(meanY, syy, count), syy);
    return result;
}

}  // namespace

FixedYCorrelation::FixedYCorrelation(const double* y, long n) : n_(n) {
    if (n < 2) return;
    // As Correlate: the y sum in row order, its own deviations and spread.
    double sumY = 0.0;
    for (long i = 0; i < n; ++i) sumY += y[i];
    count_ = static_cast<double>(n);
    const double meanY = sumY / count_;
    dy_.resize(static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i) {
        const double dy = y[i] - meanY;
        dy_[static_cast<std::size_t>(i)] = dy;
        syy_ += dy * dy;
    }
    cvY_ = CoefficientOfVariation(meanY, syy_, count_);
}

double FixedYCorrelation::R(const double* x) const {
    // A y without spread gives no r whatever x holds.
    if (n_ < 2 || cvY_ < kCoefficientOfVariationLimit) return 0.0;
    double sumX = 0.0;
    for (long i = 0; i < n_; ++i) sumX += x[i];
    const double meanX = sumX / count_;
    const double* dy = dy_.data();
    double sxy = 0.0, sxx = 0.0;
    for (long i = 0; i < n_; ++i) {
        const double dx = x[i] - meanX;
        sxy += dx * dy[i];
        sxx += dx * dx;
    }
    return RFromSums(count_, meanX, sxx, sxy, cvY_, syy_);
}

void FixedYCorrelation::RBatch(const double* xs, double* r) const {
    if (n_ < 2 || cvY_ < kCoefficientOfVariationLimit) {
        for (int j = 0; j < kBatch; ++j) r[j] = 0.0;
        return;
    }
    double sumX[kBatch] = {};
    for (long i = 0; i < n_; ++i) {
        const double* row = xs + i * kBatch;
        for (int j = 0; j < kBatch; ++j) sumX[j] += row[j];
    }
    double meanX[kBatch];
    for (int j = 0; j < kBatch; ++j) meanX[j] = sumX[j] / count_;
    const double* dy = dy_.data();
    double sxy[kBatch] = {}, sxx[kBatch] = {};
    for (long i = 0; i < n_; ++i) {
        const double* row = xs + i * kBatch;
        for (int j = 0; j < kBatch; ++j) {
            const double dx = row[j] - meanX[j];
            sxy[j] += dx * dy[i];
            sxx[j] += dx * dx;
        }
    }
    for (int j = 0; j < kBatch; ++j) r[j] = RFromSums(count_, meanX[j], sxx[j], sxy[j], cvY_, syy_);
}

void CorrelatePairTable(Run& run) {
    const long n = run.CalibrationCount;
    CorrelationResult result;
    if (n >= 2) {
        Table2<double>& pairs = run.PairTable;
        // Both ends through the bounds check once; the rows in between are
        // contiguous, so the two passes read them through a plain pointer.
        const double* rows = &pairs(1, 0);
        (void)pairs(n, kPairY);
        result = Correlate(rows, static_cast<std::size_t>(pairs.LastColumn() + 1), n);
    }
    run.CorrelationR = result.r;
    run.CorrelationR2 = result.r * result.r;
    // Overflowing columns give no usable SEE either; 0 keeps infinity out of
    // the report.
    run.CorrelationSee = std::isfinite(result.see) ? result.see : 0.0;
}

void ComputeCorrelation(Run& run) {
    CorrelatePairTable(run);
    run.DoEvents();
}

}  // namespace talmiro
