#include "topology/free_valence.h"

#include "common/run_state.h"

namespace talmiro {

void ComputeFreeValenceStatistics(Run&) {}

}  // namespace talmiro
