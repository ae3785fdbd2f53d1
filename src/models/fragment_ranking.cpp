#include "models/fragment_ranking.h"

#include "common/run_state.h"

namespace talmiro {

void RankFragmentsAndReport(Run&) {}

}  // namespace talmiro
