#include "mopac/moments_of_inertia.h"

#include "common/run_state.h"

namespace talmiro {

void ComputeMomentsOfInertia(Run&) {}

}  // namespace talmiro
