#pragma once

#include <functional>
#include <span>
#include <vector>

namespace talmiro {

// The most predictors any fit uses (the two models).
inline constexpr long kMaxPredictors = 100;

// A pivot whose magnitude is at most this share of its diagonal element in
// the normal matrix before elimination counts as zero: its predictor depends
// linearly on the predictors before it.
inline constexpr double kDroppedPivotShare = 1e-10;

// One least-squares problem: N rows of k predictors and one response.
struct LeastSquaresInput {
    long rowCount = 0;        // N, the calibration rows 1..N
    long predictorCount = 0;  // k
    // Row after row, k + 1 doubles each: x(i, 1..k), then y(i), for i = 1..N.
    // Uncentred: the solver takes the means and centres.
    std::span<const double> values;
    // The models' guard: a centred response of exactly 0 enters the normal
    // equations as this value.  0 leaves it 0 (the parabola fit).
    double zeroCentredResponse = 0.0;
    // Hand-overs to the event loop, for fits large enough to be seen: called
    // at the start of each row a = 1..k of the normal matrix, and at the
    // start of each pivot step p = 1..k.  Either may be empty.
    std::function<void()> onMatrixRow;
    std::function<void()> onPivot;
};

// The fit y = b0 + b1*x1 + ... + bk*xk in the uncentred units of the data.
// Vectors are indexed by predictor number, 1..k, as the models and the
// report number their predictors (and k+1 for the response where it has a
// place); index 0 holds what each field below says.
struct LeastSquaresSolution {
    long predictorCount = 0;
    // [0] = b0 (the intercept), [j] = b_j.
    std::vector<double> coefficients;
    // [j] = mean of predictor j over rows 1..N, [k+1] = mean of y; [0] = 0.
    std::vector<double> means;
    // [j] = 1 when predictor j was dropped as linearly dependent on the
    // predictors before it (its coefficient is then exactly 0, and the other
    // coefficients are the fit without it); [0] unused.
    std::vector<char> dropped;
    long droppedCount = 0;
    // What entered the normal equations, laid out as LeastSquaresInput::values:
    // x(i, j) - mean_j, then y(i) - mean_y (or zeroCentredResponse where that
    // is exactly 0), each rounded to double.
    std::vector<double> centred;
    // The augmented normal matrix after the elimination, rounded to double,
    // rows 1..k by columns 1..k+1 (row and column 0 unused, 0): column k+1
    // holds b1..bk.
    std::vector<double> matrix;

    double Matrix(long row, long column) const {
        return matrix[static_cast<std::size_t>(row * (predictorCount + 2) + column)];
    }
    double Centred(long row, long column) const {
        return centred[static_cast<std::size_t>((row - 1) * (predictorCount + 1) + column - 1)];
    }
};

// Ordinary least squares on mean-centred data, the one method every fit
// uses:
//   1. means over rows 1..N of every predictor and of y;
//   2. centring: X(i, j) = x(i, j) - mean_j, Y(i) = y(i) - mean_y;
//   3. the augmented normal matrix M (k by k+1): M(a, b) = sum X(i,a)*X(i,b),
//      M(a, k+1) = sum X(i,a)*Y(i), each sum from 0 over i = 1..N in order;
//   4. Gauss-Jordan elimination in place, pivots p = 1..k in order, without
//      row exchange: row p divided by M(p, p), then every other row r in
//      ascending order reduced by M(r, p) times row p (M(r, p) taken once).
//      A pivot that counts as zero (kDroppedPivotShare) drops its
//      predictor: its row is cleared and takes no part in the elimination;
//   5. b_j = M(j, k+1);
//   6. b0 = mean_y - (b1*mean_1 + ... + bk*mean_k), summed in order j = 1..k.
// The means and the reported centred values are doubles.  Steps 3 to 6 take
// the centred values exactly (x - mean without rounding) and run on
// double-double numbers of some 106 bits; the matrix, the coefficients and
// the intercept are rounded to double at the end.  Nearly dependent
// predictors make the normal matrix so badly conditioned that double would
// lose digits the models print.
// The cost is about N*k*k/2 double-double products for the matrix and k^3
// for the elimination.  N < 1 gives every value 0 and every predictor dropped.
// values must hold N*(k+1) numbers (InternalError otherwise).  Non-finite
// data give non-finite results: the caller decides what it keeps.
//
// The models put their k predictor columns and the property of rows 1..N
// into values, set zeroCentredResponse to 1E-06 and both hand-overs to
// Run::DoEvents; their work tables take the results: RegressionData rows
// 1..N from centred, NormalMatrix from matrix, the weights and intercept
// from coefficients, PropertyMean from means[k+1].  The parabola fit takes
// k = 2 (x and x*x) and no hand-over.
LeastSquaresSolution SolveNormalEquations(const LeastSquaresInput& input);

}  // namespace talmiro
