#include "topology/fragment_builder.h"

#include "common/run_state.h"

namespace talmiro {

void AddBondToFragments(Run&) {}

}  // namespace talmiro
