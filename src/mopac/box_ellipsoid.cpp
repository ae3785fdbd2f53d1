#include "mopac/box_ellipsoid.h"

#include "common/run_state.h"

namespace talmiro {

void ComputeBoxDescriptors(Run&) {}

}  // namespace talmiro
