#include "common/least_squares.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "common/double_double.h"
#include "common/internal_error.h"

namespace talmiro {

namespace {

// The centred data as the normal matrix reads it, row after row as the
// input: each value x - mean exactly, as the rounded double (what the
// solution reports), its rounding error, and the two halves of the rounded
// double for exact products.
struct ExactCentredData {
    const double* rounded = nullptr;
    std::vector<double> error;
    std::vector<double> high;
    std::vector<double> low;
};

// Adds the products x(i, a) * x(i, c) of rows i = 1..N in order to the
// double-double sums (sumHi, sumLo) of the columns c = a..k+1 (0-based
// first..width-1).  The product of the two rounding errors (some 2^-104 of
// the product) is left out.  Plain loops over the columns, so that the
// compiler can run several columns at once.
void AddRowProducts(const ExactCentredData& x, std::size_t rows, std::size_t width,
                    std::size_t first, double* sumHi, double* sumLo) {
    for (std::size_t i = 0; i < rows; ++i) {
        const std::size_t base = i * width;
        const double aRounded = x.rounded[base + first];
        const double aError = x.error[base + first];
        const double aHigh = x.high[base + first];
        const double aLow = x.low[base + first];
        const double* bRounded = x.rounded + base;
        const double* bError = x.error.data() + base;
        const double* bHigh = x.high.data() + base;
        const double* bLow = x.low.data() + base;
        for (std::size_t c = first; c < width; ++c) {
            const double p = aRounded * bRounded[c];
            const double productError = ProductError({aHigh, aLow}, {bHigh[c], bLow[c]}, p) +
                                        (aRounded * bError[c] + aError * bRounded[c]);
            const DoubleDouble s = TwoSum(sumHi[c], p);
            const DoubleDouble sum = FastTwoSum(s.hi, s.lo + (sumLo[c] + productError));
            sumHi[c] = sum.hi;
            sumLo[c] = sum.lo;
        }
    }
}

}  // namespace

LeastSquaresSolution SolveNormalEquations(const LeastSquaresInput& input) {
    const long n = input.rowCount;
    const long k = input.predictorCount;
    if (k < 0) throw InternalError("SolveNormalEquations: negative predictor count");
    const std::size_t width = static_cast<std::size_t>(k + 1);  // data columns per row
    const std::size_t stride = width + 1;                       // matrix columns 0..k+1
    const std::size_t rows = n > 0 ? static_cast<std::size_t>(n) : 0;
    if (input.values.size() != rows * width)
        throw InternalError("SolveNormalEquations: " + std::to_string(input.values.size()) +
                            " values for " + std::to_string(n) + " rows of " +
                            std::to_string(width) + " columns");

    LeastSquaresSolution s;
    s.predictorCount = k;
    s.coefficients.assign(width, 0.0);
    s.means.assign(width + 1, 0.0);
    s.dropped.assign(width, 0);
    s.matrix.assign(width * stride, 0.0);
    if (n < 1) {
        for (long j = 1; j <= k; ++j) s.dropped[static_cast<std::size_t>(j)] = 1;
        s.droppedCount = k;
        return s;
    }

    // Data column c (0-based) is predictor c+1, the last one the response.
    const double* data = input.values.data();
    const double count = static_cast<double>(n);
    for (std::size_t c = 0; c < width; ++c) {
        double sum = 0.0;
        for (std::size_t i = 0; i < rows; ++i) sum += data[i * width + c];
        s.means[c + 1] = sum / count;
    }

    s.centred.resize(rows * width);
    double* centred = s.centred.data();
    ExactCentredData exact;
    exact.rounded = centred;
    exact.error.resize(rows * width);
    exact.high.resize(rows * width);
    exact.low.resize(rows * width);
    for (std::size_t i = 0; i < rows; ++i)
        for (std::size_t c = 0; c < width; ++c) {
            const std::size_t e = i * width + c;
            DoubleDouble value = TwoSum(data[e], -s.means[c + 1]);
            // The difference is 0 exactly when the value is the mean.
            if (c + 1 == width && value.hi == 0.0 && input.zeroCentredResponse != 0.0)
                value = {input.zeroCentredResponse, 0.0};
            centred[e] = value.hi;
            exact.error[e] = value.lo;
            const SplitDouble halves = Split(value.hi);
            exact.high[e] = halves.high;
            exact.low[e] = halves.low;
        }

    // Nearly dependent predictors, such as fragment percents that almost sum
    // to a constant, make the normal matrix far worse conditioned than the
    // data: in double the elimination loses digits that the weights print.
    // The centred data enter exactly, the sums and the elimination run on
    // double-double numbers, and only the results are rounded to double.
    // The matrix is symmetric: the sums at and right of the diagonal, taken
    // in row order, are mirrored.
    std::vector<DoubleDouble> work(width * stride);
    DoubleDouble* m = work.data();
    auto at = [stride](long r, long c) {
        return static_cast<std::size_t>(r) * stride + static_cast<std::size_t>(c);
    };
    std::vector<double> sumHi(width), sumLo(width);
    for (long a = 1; a <= k; ++a) {
        if (input.onMatrixRow) input.onMatrixRow();
        const std::size_t first = static_cast<std::size_t>(a - 1);
        std::fill(sumHi.begin(), sumHi.end(), 0.0);
        std::fill(sumLo.begin(), sumLo.end(), 0.0);
        AddRowProducts(exact, rows, width, first, sumHi.data(), sumLo.data());
        for (std::size_t c = first; c < width; ++c)
            m[at(a, static_cast<long>(c) + 1)] = {sumHi[c], sumLo[c]};
        for (long b = a + 1; b <= k; ++b) m[at(b, a)] = m[at(a, b)];
    }

    std::vector<DoubleDouble> threshold(width);
    for (long p = 1; p <= k; ++p)
        threshold[static_cast<std::size_t>(p)] =
            DoubleDouble{kDroppedPivotShare, 0.0} * Abs(m[at(p, p)]);

    for (long p = 1; p <= k; ++p) {
        if (input.onPivot) input.onPivot();
        const DoubleDouble v = m[at(p, p)];
        if (Abs(v) <= threshold[static_cast<std::size_t>(p)]) {
            // Without row exchange a dependent predictor is met as a vanishing
            // pivot; dividing by it would turn round-off into coefficients of
            // any size.
            s.dropped[static_cast<std::size_t>(p)] = 1;
            ++s.droppedCount;
            for (long c = 1; c <= k + 1; ++c) m[at(p, c)] = DoubleDouble{};
            continue;
        }
        for (long c = 1; c <= k + 1; ++c) m[at(p, c)] = m[at(p, c)] / v;
        for (long r = 1; r <= k; ++r) {
            if (r == p || s.dropped[static_cast<std::size_t>(r)]) continue;
            const DoubleDouble f = m[at(r, p)];
            for (long c = 1; c <= k + 1; ++c) m[at(r, c)] = m[at(r, c)] - f * m[at(p, c)];
        }
    }

    for (std::size_t e = 0; e < work.size(); ++e) s.matrix[e] = ToDouble(work[e]);
    DoubleDouble explained;
    for (long j = 1; j <= k; ++j) {
        const DoubleDouble b = m[at(j, k + 1)];
        s.coefficients[static_cast<std::size_t>(j)] = ToDouble(b);
        explained = explained + b * DoubleDouble{s.means[static_cast<std::size_t>(j)], 0.0};
    }
    s.coefficients[0] = ToDouble(DoubleDouble{s.means[width], 0.0} - explained);
    return s;
}

}  // namespace talmiro
