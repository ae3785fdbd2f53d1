#pragma once

namespace talmiro {

// Pi rounded to 3.1415927, not the full double: the pi of the geometry and
// grid descriptors, whose values depend on it in the last digits; the full
// double would change them.
inline constexpr double kPi = 3.1415927;

// The single-precision third, 0.3333333432674408, a little above the double
// one: the exponent of the descriptors' cube roots, except where they take
// the double 1.0 / 3.0.  Their values depend on it in the last digits.
inline constexpr double kCubeRootExponent = static_cast<double>(1.0f / 3.0f);

}  // namespace talmiro
