#include "mopac/topological_indices.h"

#include "common/run_state.h"

namespace talmiro {

void ComputeTopologicalIndices(Run&) {}

}  // namespace talmiro
