#include "models/qsc_model.h"

#include "common/run_state.h"

namespace talmiro {

void ComputeQscDescriptors(Run&) {}

}  // namespace talmiro
