#pragma once

namespace talmiro {

struct Run;

// The atomic sphere surfaces and their columns.
void ComputeAtomicSurfaces(Run& run);

}  // namespace talmiro
