#include "topology/fragment_entropy.h"

#include "common/run_state.h"

namespace talmiro {

void ComputeFragmentEntropy(Run&) {}

}  // namespace talmiro
