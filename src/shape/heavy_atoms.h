#pragma once

namespace talmiro {

// An atom is heavy when its atomic mass is above 10: hydrogen, lithium and
// beryllium are not.  The heavy atoms, numbered 1, 2, ... in increasing atom
// number, are the rows of HeavyAtomConnections.
constexpr bool IsHeavyAtomMass(double mass) {
    return mass > 10.0;
}

// The value of pi that the shape steps work with.
inline constexpr double kShapePi = 3.1415927;

}  // namespace talmiro
