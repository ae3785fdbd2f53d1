#include "mopac/pair_class_columns.h"

#include "common/run_state.h"

namespace talmiro {

void WritePairClassColumns(Run&) {}

}  // namespace talmiro
