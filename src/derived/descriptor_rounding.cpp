/*
 * Defines ScreenDescriptors, the screening step for the run's descriptor table.
 */
#include "derived/descriptor_rounding.h"

#include "common/run_state.h"

namespace talmiro {

void ScreenDescriptors(Run&) {}

}  // namespace talmiro
