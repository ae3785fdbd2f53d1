#include "models/frg_model.h"

#include "common/run_state.h"

namespace talmiro {

void ComputeFrgDescriptor(Run&) {}

}  // namespace talmiro
