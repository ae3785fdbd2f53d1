#pragma once

namespace talmiro {

struct Run;

// The box and ellipsoid columns (63 to 66, 302, 320) on the oriented
// coordinates; leaves the molecule's padded extremes for the grid volume.
void ComputeBoxDescriptors(Run& run);

// The surface of the ellipsoid whose axes are the box edges h >= i >= j (the
// semi-axes h/2, i/2, j/2), by the midpoint sum over 1000 azimuth steps
// that defines the descriptor.  Not a number when an edge is 0.
double ComputeEllipsoidSurface(double h, double i, double j);

}  // namespace talmiro
