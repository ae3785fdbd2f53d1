#include "mopac/fragment_registry.h"

#include "common/run_state.h"

namespace talmiro {

void ComputeFragmentColumns(Run&) {}

void RegisterFragmentTypes(Run&) {}

}  // namespace talmiro
