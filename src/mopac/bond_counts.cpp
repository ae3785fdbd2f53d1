#include "mopac/bond_counts.h"

#include "common/run_state.h"

namespace talmiro {

void WriteBondClassColumns(Run&) {}

void WriteBondCountColumns(Run&) {}

}  // namespace talmiro
