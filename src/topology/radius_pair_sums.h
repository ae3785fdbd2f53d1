#pragma once

namespace talmiro {

struct Run;

// True when atoms i and j lie closer than (Ri + Rj) / t, t = 1.6 when either
// van der Waals radius is above 1.78, else 1.87 (strictly closer: a pair at
// the limit is not bonded).  Reads only AtomTable.
bool GeometricBondTest(const Run& run, long i, long j);

// The radius-class entropy (columns 435, 414) and the distance-weighted pair
// sums of masses and charge differences over all and over geometrically
// bonded pairs (columns 305 to 308).  Last step of the composition.
void ComputeRadiusEntropyAndPairSums(Run& run);

}  // namespace talmiro
