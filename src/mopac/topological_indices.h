#pragma once

namespace talmiro {

struct Run;

// HeavyAtomConnections, the topological distances and the topological indices.
void ComputeTopologicalIndices(Run& run);

}  // namespace talmiro
