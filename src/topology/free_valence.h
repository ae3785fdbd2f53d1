#pragma once

namespace talmiro {

struct Run;

// The free-valence columns, after the pair-class columns.
void ComputeFreeValenceStatistics(Run& run);

}  // namespace talmiro
