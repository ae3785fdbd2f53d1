#pragma once

// Numbers of some 106 bits of mantissa made of plain doubles: a value is the
// unevaluated sum hi + lo of two doubles, with |lo| at most half an ulp of
// hi, so hi alone is the value rounded to double.  Every step is an
// error-free transformation of round-to-nearest double operations (Dekker's
// product, Knuth's sum), which holds because no multiply and add is ever
// fused (-ffp-contract=off).  A value that overflows becomes non-finite in
// hi, as it would in double.

namespace talmiro {

struct DoubleDouble {
    double hi = 0.0;
    double lo = 0.0;
};

// a + b exactly, as the rounded sum and its error (no condition on a, b).
inline DoubleDouble TwoSum(double a, double b) {
    const double s = a + b;
    const double bPart = s - a;
    const double aPart = s - bPart;
    return {s, (a - aPart) + (b - bPart)};
}

// a + b exactly when |a| >= |b| or a is 0.
inline DoubleDouble FastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// A double cut into two halves of 26 bits each, so that the product of two
// halves is exact in double.  Finite for |a| up to about 1e300.
struct SplitDouble {
    double high = 0.0;
    double low = 0.0;
};

inline SplitDouble Split(double a) {
    constexpr double kSplitter = 134217729.0;  // 2^27 + 1
    const double scaled = kSplitter * a;
    const double high = scaled - (scaled - a);
    return {high, a - high};
}

// The error of the rounded product p of the two split doubles: their
// product is p + error exactly.
inline double ProductError(const SplitDouble& as, const SplitDouble& bs, double p) {
    return ((as.high * bs.high - p) + as.high * bs.low + as.low * bs.high) + as.low * bs.low;
}

// a * b exactly, as the rounded product and its error.
inline DoubleDouble TwoProduct(double a, double b) {
    const double p = a * b;
    return {p, ProductError(Split(a), Split(b), p)};
}

inline double ToDouble(const DoubleDouble& a) {
    return a.hi;
}

inline DoubleDouble operator-(const DoubleDouble& a) {
    return {-a.hi, -a.lo};
}

inline DoubleDouble operator+(const DoubleDouble& a, const DoubleDouble& b) {
    DoubleDouble s = TwoSum(a.hi, b.hi);
    const DoubleDouble t = TwoSum(a.lo, b.lo);
    s = FastTwoSum(s.hi, s.lo + t.hi);
    return FastTwoSum(s.hi, s.lo + t.lo);
}

inline DoubleDouble operator-(const DoubleDouble& a, const DoubleDouble& b) {
    return a + -b;
}

inline DoubleDouble operator*(const DoubleDouble& a, const DoubleDouble& b) {
    const DoubleDouble p = TwoProduct(a.hi, b.hi);
    return FastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

// Long division in three double quotients.
inline DoubleDouble operator/(const DoubleDouble& a, const DoubleDouble& b) {
    const double q1 = a.hi / b.hi;
    DoubleDouble rest = a - b * DoubleDouble{q1, 0.0};
    const double q2 = rest.hi / b.hi;
    rest = rest - b * DoubleDouble{q2, 0.0};
    const double q3 = rest.hi / b.hi;
    return FastTwoSum(q1, q2) + DoubleDouble{q3, 0.0};
}

inline DoubleDouble Abs(const DoubleDouble& a) {
    return a.hi < 0.0 || (a.hi == 0.0 && a.lo < 0.0) ? -a : a;
}

inline bool operator<=(const DoubleDouble& a, const DoubleDouble& b) {
    return a.hi < b.hi || (a.hi == b.hi && a.lo <= b.lo);
}

}  // namespace talmiro
