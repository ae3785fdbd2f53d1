#pragma once

namespace talmiro {

struct Run;

// Ring perception and the ring columns; prunes BondIndexMatrix in place.
void ComputeRingDescriptors(Run& run);

// The aromaticity index of a ring from its two measures of how far its bond
// indices lie from the aromatic value: a, the scaled mean square, and b, the
// scaled cube root of the mean, of the deviations.  Above 0 for an aromatic
// ring, at most 1000.
double RingAromaticityIndex(double a, double b);

}  // namespace talmiro
