#include "models/rank_fragments_and_report.h"

#include "common/descriptor_rounding.h"
#include "common/run_state.h"
#include "models/fragment_ranking.h"
#include "models/frg_model.h"
#include "models/qsc_model.h"
#include "models/run_summary.h"

namespace talmiro {

void RankFragmentsAndReport(Run& run) {
    RankSignificantFragments(run);
    ScreenDescriptors(run);
    WriteRunSummary(run);
    // From here on FragmentCount counts every fragment column: the models
    // and the fragment files take them all, in ranked order.
    run.FragmentCount = run.FragmentColumnCount;
    ComputeFrgDescriptor(run);
    ComputeQscDescriptors(run);
}

}  // namespace talmiro
