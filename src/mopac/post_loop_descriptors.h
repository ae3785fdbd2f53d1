#pragma once

#include <string_view>

namespace talmiro {

struct Run;

// The first or the second pKa value.
void ReadPkaValue(Run& run, std::string_view record);

// The pKa columns and the columns that follow them, after the shape procedures.
void ComputePkaDimensionColumns(Run& run);

// The bond-index statistics, after the type counts and before the ring perception prunes
// BondIndexMatrix.
void ComputeBondIndexStatistics(Run& run);

// The water-probe columns, after the ring perception.
void ComputeWaterProbeDescriptors(Run& run);

}  // namespace talmiro
