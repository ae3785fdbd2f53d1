#pragma once

#include <cstdint>

namespace talmiro {

struct Run;

// Path steps the ring search may take.  Under the gate (at most 7
// independent rings, at most 100 atoms) a search follows at most
// 2 * 4^6 = 8192 paths of at most 100 steps each, fewer than 820 000 steps
// in all: only a smaller bound, as a test gives, ends a search early.
inline constexpr std::uint64_t kRingSearchSteps = std::uint64_t{1} << 20;

// Ring perception and the ring columns; prunes BondIndexMatrix in place.
void ComputeRingDescriptors(Run& run);
// The same with another step bound: a search that spends stepBound path
// steps ends there with the rings found so far.
void ComputeRingDescriptors(Run& run, std::uint64_t stepBound);

// The aromaticity index of a ring from its two measures of how far its bond
// indices lie from the aromatic value: a, the scaled mean square, and b, the
// scaled cube root of the mean, of the deviations.  Above 0 for an aromatic
// ring, at most 1000.
double RingAromaticityIndex(double a, double b);

}  // namespace talmiro
