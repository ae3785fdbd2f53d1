#include "shape/shape_charges.h"

#include "common/run_state.h"

namespace talmiro {

void ComputeShapeChargeDescriptors(Run&) {}

}  // namespace talmiro
