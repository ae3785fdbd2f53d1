#pragma once

#include "common/run_state.h"

namespace talmiro::testing {

// Dimensions and clears, for rows 1..N+M, every run-wide table that the
// per-molecule procedures write, as the pre-check and the run set-up leave
// them before the first molecule (the reference charge sets and the grid box
// sentinels and the overlap count of the whole-molecule passes included), so a test can run
// ComputeMoleculeDescriptors without the whole pipeline.
void DimensionMoleculeTables(Run& run);

// TypeCounts, QscTable and TypeUsed for rows 1..N+M as the run set-up leaves
// them: counts 0, the QscTable headers one blank, no type used.
void DimensionTypeTables(Run& run);

}  // namespace talmiro::testing
