#pragma once

namespace talmiro {

struct Run;

// The pair-class columns from their accumulators, two records after TOTAL CPU TIME.
void WritePairClassColumns(Run& run);

}  // namespace talmiro
