#include "derived/parabolics.h"

#include "common/run_state.h"

namespace talmiro {

void ComputeWmParabolics(Run&) {}

void Compute3DParabolics(Run&) {}

}  // namespace talmiro
