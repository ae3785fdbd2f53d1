#pragma once

namespace talmiro {

struct Run;

// Builds the type-count table with its sums and products and fits the 'qsc'
// model on the atom and bond type counts.
void ComputeQscDescriptors(Run& run);

}  // namespace talmiro
