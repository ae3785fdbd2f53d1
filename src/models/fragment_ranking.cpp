#include "models/fragment_ranking.h"

#include "common/run_state.h"
#include "derived/descriptor_rounding.h"

namespace talmiro {

void RankFragmentsAndReport(Run& run) { ScreenDescriptors(run); }

}  // namespace talmiro
