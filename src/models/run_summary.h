#pragma once

namespace talmiro {

struct Run;

// Appends the run summary to the report: the molecule counts, the options
// in force with the 3-D settings the run arrived at, the number of fragment
// types and the table of the significant ones (the first FragmentCount
// ranked columns).
void WriteRunSummary(Run& run);

}  // namespace talmiro
