#include "shape/shape_moments.h"

#include "common/run_state.h"

namespace talmiro {

void ComputeShapeMoments(Run&) {}

}  // namespace talmiro
