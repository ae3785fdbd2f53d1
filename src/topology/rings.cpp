#include "topology/rings.h"

#include "common/run_state.h"

namespace talmiro {

void ComputeRingDescriptors(Run&) {}

}  // namespace talmiro
