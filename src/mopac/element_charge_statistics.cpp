#include "mopac/element_charge_statistics.h"

#include "common/run_state.h"

namespace talmiro {

void ComputeElementChargeStatistics(Run&) {}

}  // namespace talmiro
