#pragma once

#include "common/table.h"

namespace talmiro {

// Turns atoms 1..atomCount of an AtomTable by the angle phi (radians) in the
// plane of its columns u and v:
//   u' = u cos(phi) - v sin(phi),  v' = u sin(phi) + v cos(phi),
// both new coordinates from the values before the turn.  The three turns of
// a frame are (x, y) about z, (y, z) about x and (z, x) about y, the last
// being x' = x cos(phi) + z sin(phi), z' = z cos(phi) - x sin(phi).
void TurnInPlane(Table2<double>& atoms, long atomCount, long u, long v, double phi);

}  // namespace talmiro
