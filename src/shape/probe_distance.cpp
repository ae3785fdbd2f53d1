#include "shape/probe_distance.h"

#include "common/run_state.h"

namespace talmiro {

void ChooseProbeAtomDistance(Run&) {}

}  // namespace talmiro
