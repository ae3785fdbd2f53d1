#pragma once

namespace talmiro {

struct Run;

// Ranks the fragment columns, has the descriptor table rounded and screened, writes the run summary
// and fits the two models.
void RankFragmentsAndReport(Run& run);

}  // namespace talmiro
