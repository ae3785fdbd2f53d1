#include "mopac/post_loop_descriptors.h"

#include "common/run_state.h"

namespace talmiro {

void ReadPkaValue(Run&, std::string_view) {}

void ComputePkaDimensionColumns(Run&) {}

void ComputeBondIndexStatistics(Run&) {}

void ComputeWaterProbeDescriptors(Run&) {}

}  // namespace talmiro
