#include "mopac/grid_volume.h"

#include "common/run_state.h"

namespace talmiro {

void ComputeGridVolume(Run&) {}

}  // namespace talmiro
