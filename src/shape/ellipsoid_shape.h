#pragma once

namespace talmiro {

struct Run;

// The last stage of the orientation: how far the surface atoms lie from an
// ellipsoid with the proportions of the molecule's padded box; column 461
// the mean shape value, column 448 its coefficient of variation in percent,
// both Round4.  Reads the oriented coordinates, MaxAtomRadius, the
// molecular dimensions and each heavy atom's neighbours, hydrogens and
// neighbour code (HeavyAtomConnections).
void FitEllipsoidShape(Run& run);

}  // namespace talmiro
