#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace talmiro::testing {

// An independent least-squares fit for checking the program's solver:
// Householder QR of the design matrix [1 x1 .. xk] in long double, then back
// substitution.  xs holds the predictor columns, each of N values.  Returns
// b0..bk.
inline std::vector<long double> QrFit(const std::vector<std::vector<double>>& xs,
                                      const std::vector<double>& y) {
    const std::size_t n = y.size();
    const std::size_t p = xs.size() + 1;
    std::vector<std::vector<long double>> a(n, std::vector<long double>(p + 1));
    for (std::size_t i = 0; i < n; ++i) {
        a[i][0] = 1;
        for (std::size_t j = 1; j < p; ++j) a[i][j] = xs[j - 1][i];
        a[i][p] = y[i];
    }
    for (std::size_t col = 0; col < p; ++col) {
        long double norm = 0;
        for (std::size_t i = col; i < n; ++i) norm += a[i][col] * a[i][col];
        norm = std::sqrt(norm);
        const long double alpha = a[col][col] > 0 ? -norm : norm;
        std::vector<long double> v(n, 0);
        for (std::size_t i = col; i < n; ++i) v[i] = a[i][col];
        v[col] -= alpha;
        long double vv = 0;
        for (std::size_t i = col; i < n; ++i) vv += v[i] * v[i];
        for (std::size_t j = col; j <= p; ++j) {
            long double dot = 0;
            for (std::size_t i = col; i < n; ++i) dot += v[i] * a[i][j];
            for (std::size_t i = col; i < n; ++i) a[i][j] -= 2 * dot / vv * v[i];
        }
    }
    std::vector<long double> b(p);
    for (std::size_t j = p; j-- > 0;) {
        long double s = a[j][p];
        for (std::size_t c = j + 1; c < p; ++c) s -= a[j][c] * b[c];
        b[j] = s / a[j][j];
    }
    return b;
}

}  // namespace talmiro::testing
