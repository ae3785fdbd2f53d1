#pragma once

namespace talmiro {

struct Run;

// Element composition, mass descriptors and the size check, first step of the geometry block.
void ComputeCompositionDescriptors(Run& run);

}  // namespace talmiro
