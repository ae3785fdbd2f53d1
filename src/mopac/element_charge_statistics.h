#pragma once

namespace talmiro {

struct Run;

// The per-element charge statistics, at the bonding-contribution record.
void ComputeElementChargeStatistics(Run& run);

}  // namespace talmiro
