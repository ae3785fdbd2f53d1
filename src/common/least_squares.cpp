#include "common/least_squares.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "common/internal_error.h"

namespace talmiro {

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
    for (std::size_t i = 0; i < rows; ++i)
        for (std::size_t c = 0; c < width; ++c)
            centred[i * width + c] = data[i * width + c] - s.means[c + 1];
    if (input.zeroCentredResponse != 0.0)
        for (std::size_t i = 0; i < rows; ++i)
            if (centred[i * width + width - 1] == 0.0)
                centred[i * width + width - 1] = input.zeroCentredResponse;

    // The matrix is symmetric and X(i,a)*X(i,b) equals X(i,b)*X(i,a)
    // exactly, so the sums at and right of the diagonal, taken in row
    // order, give the mirrored ones too.
    double* m = s.matrix.data();
    auto at = [stride](long r, long c) {
        return static_cast<std::size_t>(r) * stride + static_cast<std::size_t>(c);
    };
    for (long a = 1; a <= k; ++a) {
        if (input.onMatrixRow) input.onMatrixRow();
        double* row = m + at(a, 0);
        const std::size_t first = static_cast<std::size_t>(a - 1);
        for (std::size_t i = 0; i < rows; ++i) {
            const double* x = centred + i * width;
            const double xa = x[first];
            for (std::size_t c = first; c < width; ++c) row[c + 1] += xa * x[c];
        }
        for (long b = a + 1; b <= k; ++b) m[at(b, a)] = m[at(a, b)];
    }

    std::vector<double> diagonal(width, 0.0);
    for (long p = 1; p <= k; ++p) diagonal[static_cast<std::size_t>(p)] = m[at(p, p)];

    for (long p = 1; p <= k; ++p) {
        if (input.onPivot) input.onPivot();
        const double v = m[at(p, p)];
        if (std::fabs(v) <= kDroppedPivotShare * std::fabs(diagonal[static_cast<std::size_t>(p)])) {
            // Without row exchange a dependent predictor is met as a vanishing
            // pivot; dividing by it would turn round-off into coefficients of
            // any size.
            s.dropped[static_cast<std::size_t>(p)] = 1;
            ++s.droppedCount;
            for (long c = 1; c <= k + 1; ++c) m[at(p, c)] = 0.0;
            continue;
        }
        for (long c = 1; c <= k + 1; ++c) m[at(p, c)] /= v;
        for (long r = 1; r <= k; ++r) {
            if (r == p || s.dropped[static_cast<std::size_t>(r)]) continue;
            const double f = m[at(r, p)];
            for (long c = 1; c <= k + 1; ++c) m[at(r, c)] -= f * m[at(p, c)];
        }
    }

    double explained = 0.0;
    for (long j = 1; j <= k; ++j) {
        const double b = m[at(j, k + 1)];
        s.coefficients[static_cast<std::size_t>(j)] = b;
        explained += b * s.means[static_cast<std::size_t>(j)];
    }
    s.coefficients[0] = s.means[width] - explained;
    return s;
}

}  // namespace talmiro
