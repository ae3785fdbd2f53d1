#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace talmiro::testing {

// An independent least-squares fit for checking the program's solver:
// Householder QR of the design matrix [1 x1 .. xk] in long double, then back
// substitution.  It works on the data themselves, so it loses only about
// the condition of the data, where normal equations lose its square.
struct ReferenceFit {
    std::vector<long double> b;  // b0..bk; 0 for a left-out column
    // [j] for predictor j = 1..k ([0] unused): left out as dependent on the
    // predictors before it.
    std::vector<bool> leftOut;
    // [j]: the sum of squares of predictor j's part orthogonal to the
    // intercept and to the predictors kept before it, as a share of the sum
    // of squares of its centred values (0 for a column that is constant).
    std::vector<long double> independentShare;
};

// xs holds the predictor columns, each of N values.  Predictors are taken in
// order; one whose independent share is at most leftOutShare is left out
// (never, for a negative leftOutShare).
inline ReferenceFit QrFitLeavingOut(const std::vector<std::vector<double>>& xs,
                                    const std::vector<double>& y, long double leftOutShare) {
    const std::size_t n = y.size();
    const std::size_t p = xs.size() + 1;
    std::vector<std::vector<long double>> a(n, std::vector<long double>(p + 1));
    for (std::size_t i = 0; i < n; ++i) {
        a[i][0] = 1;
        for (std::size_t j = 1; j < p; ++j) a[i][j] = xs[j - 1][i];
        a[i][p] = y[i];
    }
    ReferenceFit fit;
    fit.b.assign(p, 0);
    fit.leftOut.assign(p, false);
    fit.independentShare.assign(p, 1);
    std::vector<std::size_t> kept;  // kept[r]: the column of R's row r
    std::size_t row = 0;
    for (std::size_t col = 0; col < p; ++col) {
        if (row == n) {  // more columns than rows: the rest depend on the others
            fit.leftOut[col] = true;
            fit.independentShare[col] = 0;
            continue;
        }
        long double norm = 0;
        for (std::size_t i = row; i < n; ++i) norm += a[i][col] * a[i][col];
        if (col > 0) {
            long double mean = 0, centred = 0;
            for (std::size_t i = 0; i < n; ++i) mean += xs[col - 1][i];
            mean /= static_cast<long double>(n);
            for (std::size_t i = 0; i < n; ++i)
                centred += (xs[col - 1][i] - mean) * (xs[col - 1][i] - mean);
            fit.independentShare[col] = centred > 0 ? norm / centred : 0;
            if (leftOutShare >= 0 && fit.independentShare[col] <= leftOutShare) {
                fit.leftOut[col] = true;
                continue;
            }
        }
        norm = std::sqrt(norm);
        const long double alpha = a[row][col] > 0 ? -norm : norm;
        std::vector<long double> v(n, 0);
        for (std::size_t i = row; i < n; ++i) v[i] = a[i][col];
        v[row] -= alpha;
        long double vv = 0;
        for (std::size_t i = row; i < n; ++i) vv += v[i] * v[i];
        for (std::size_t j = col; j <= p; ++j) {
            long double dot = 0;
            for (std::size_t i = row; i < n; ++i) dot += v[i] * a[i][j];
            for (std::size_t i = row; i < n; ++i) a[i][j] -= 2 * dot / vv * v[i];
        }
        kept.push_back(col);
        ++row;
    }
    for (std::size_t r = kept.size(); r-- > 0;) {
        long double s = a[r][p];
        for (std::size_t later = r + 1; later < kept.size(); ++later)
            s -= a[r][kept[later]] * fit.b[kept[later]];
        fit.b[kept[r]] = s / a[r][kept[r]];
    }
    return fit;
}

// The fit on every predictor.  Returns b0..bk.
inline std::vector<long double> QrFit(const std::vector<std::vector<double>>& xs,
                                      const std::vector<double>& y) {
    return QrFitLeavingOut(xs, y, -1).b;
}

// The quality measures of a linear model by their definitions, in long
// double, from the calibration predictions x and properties y as the model
// rounds them: Pearson's r, r², SEE = sqrt(sum (y - x)² / (N - 1)),
// F = r²(N - k)/(k(1 - r²)), Q = r²(1 - k/N) and Quality =
// (1 - minR2)/(1 - r²).  cvX and cvY are the columns' coefficients of
// variation, for the caller to see that the correlation's rule for a flat
// column does not apply.
struct QualityMeasures {
    long double r, r2, see, f, q, quality;
    long double cvX, cvY;
};

inline QualityMeasures QualityByDefinition(const std::vector<long double>& x,
                                           const std::vector<long double>& y, long k,
                                           long double minR2) {
    const std::size_t n = x.size();
    const long double nn = static_cast<long double>(n);
    long double mx = 0, my = 0;
    for (std::size_t i = 0; i < n; ++i) {
        mx += x[i];
        my += y[i];
    }
    mx /= nn;
    my /= nn;
    long double sxx = 0, syy = 0, sxy = 0, sdd = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
        sxy += (x[i] - mx) * (y[i] - my);
        sdd += (y[i] - x[i]) * (y[i] - x[i]);
    }
    QualityMeasures m;
    m.r = sxy / std::sqrt(sxx * syy);
    m.r2 = m.r * m.r;
    m.see = std::sqrt(sdd / (nn - 1));
    m.f = m.r2 * (nn - k) / (k * (1 - m.r2));
    m.q = m.r2 * (1 - k / nn);
    m.quality = (1 - minR2) / (1 - m.r2);
    m.cvX = std::sqrt(sxx / nn) / std::fabs(mx);
    m.cvY = std::sqrt(syy / nn) / std::fabs(my);
    return m;
}

}  // namespace talmiro::testing
