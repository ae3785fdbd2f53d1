#include "mopac/atomic_surfaces.h"

#include "common/run_state.h"

namespace talmiro {

void ComputeAtomicSurfaces(Run&) {}

}  // namespace talmiro
