#include "topology/composition.h"

#include "common/run_state.h"

namespace talmiro {

void ComputeCompositionDescriptors(Run&) {}

}  // namespace talmiro
