#pragma once

#include <vector>

namespace talmiro {

struct Run;

// A column whose population standard deviation over |mean| is below this
// (or whose mean is 0) gets no correlation.
inline constexpr double kCoefficientOfVariationLimit = 0.03;

// Correlates PairTable column kPairX (x) with column kPairY (y) over rows
// 1..CalibrationCount and sets CorrelationR, CorrelationR2 and
// CorrelationSee (the root-mean-square difference of the columns over
// N - 1).  Fewer than two rows give 0 for all three.  Hands control to the
// event loop once per call.
void ComputeCorrelation(Run& run);

// ComputeCorrelation without the hand-over to the event loop: for a
// screening that has handed over for each candidate already and leaves the
// results of its last candidate.
void CorrelatePairTable(Run& run);

// Many correlations of candidate columns against one fixed column y (the
// property), for the screenings that try hundreds of thousands of
// candidates: the y side (its mean, deviations and spread) is taken once,
// and each candidate then costs two passes over its own values.  Every r is
// bit for bit the CorrelationR that ComputeCorrelation gives with the
// candidate in PairTable column kPairX and y in kPairY: the same sums in the
// same order, ending in the same rule for r.
class FixedYCorrelation {
public:
    FixedYCorrelation() = default;
    // y[0..n-1]: the values of rows 1..n.
    FixedYCorrelation(const double* y, long n);

    // Candidates that RBatch correlates at once.
    static constexpr int kBatch = 8;

    long Count() const { return n_; }
    // r of x[0..n-1] against y.
    double R(const double* x) const;
    // r[j] = R of candidate j for j < kBatch, where xs[i * kBatch + j] is
    // row i + 1 of candidate j: each candidate's sums in the same order as
    // R, interleaved so that the processor overlaps them.
    void RBatch(const double* xs, double* r) const;

private:
    long n_ = 0;
    double count_ = 0.0;
    double syy_ = 0.0;
    double cvY_ = 0.0;
    std::vector<double> dy_;
};

}  // namespace talmiro
