#pragma once

namespace talmiro {

// The program's own value of pi.  The geometry and grid descriptors are
// defined with this rounded value, not the full double, and their results
// depend on it in the last digits.
inline constexpr double kPi = 3.1415927;

}  // namespace talmiro
