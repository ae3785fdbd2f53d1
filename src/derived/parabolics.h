#pragma once

namespace talmiro {

struct Run;

// Parabolic descriptors of the whole-molecule columns (when chosen).
void ComputeWmParabolics(Run& run);

// Parabolic descriptors of the grid columns (when chosen).
void Compute3DParabolics(Run& run);

}  // namespace talmiro
