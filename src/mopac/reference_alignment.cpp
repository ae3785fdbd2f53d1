#include "mopac/reference_alignment.h"

#include "common/run_state.h"

namespace talmiro {

void MatchReferenceAtoms(Run&) {}

}  // namespace talmiro
