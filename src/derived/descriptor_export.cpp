#include "derived/descriptor_export.h"

#include "common/run_state.h"

namespace talmiro {

void SaveDescriptorTables(Run&) {}

}  // namespace talmiro
