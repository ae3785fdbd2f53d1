#include "shape/grid_passes.h"

#include "common/run_state.h"

namespace talmiro {

void RunCalibration3DPass(Run&) {}

void RunPrediction3DPass(Run&) {}

}  // namespace talmiro
