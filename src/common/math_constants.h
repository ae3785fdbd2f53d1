#pragma once

namespace talmiro {

// Pi rounded to 3.1415927, not the full double: the geometry and grid
// descriptors are defined with this value, and their results depend on it in
// the last digits.
inline constexpr double kPi = 3.1415927;

// The single-precision third, 0.3333333432674408, a little above the double
// one: the exponent of the cube roots that descriptors are defined with,
// unless they name the double 1.0 / 3.0.  Their results depend on it in the
// last digits.
inline constexpr double kCubeRootExponent = static_cast<double>(1.0f / 3.0f);

}  // namespace talmiro
