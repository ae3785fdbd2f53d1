#pragma once

namespace talmiro {

struct Run;

// The fragment-type entropy of the molecule's row, last of the post-loop groups.
void ComputeFragmentEntropy(Run& run);

}  // namespace talmiro
