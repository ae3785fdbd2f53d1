#include "topology/type_counts.h"

#include "common/run_state.h"

namespace talmiro {

void CountAtomAndBondTypes(Run&) {}

}  // namespace talmiro
