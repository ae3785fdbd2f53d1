#pragma once

namespace talmiro {

struct Run;

// Ring perception and the ring columns; prunes BondIndexMatrix in place.
void ComputeRingDescriptors(Run& run);

}  // namespace talmiro
