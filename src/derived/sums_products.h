#pragma once

// The members of the pair screening (common/pair_screening.h) that belong to
// the derived descriptors: whole-molecule, grid and fragment columns.

#include "common/pair_screening.h"

namespace talmiro {

struct Run;

// Extends the molar-refractivity table and screens the sums and products of
// the whole-molecule columns (when chosen).
void CombineWmDescriptors(Run& run);

// Screens the sums and products of the grid columns (when chosen).
void Combine3DDescriptors(Run& run);

// When the run has fragment columns (FragmentCount K > 0), sets up the
// scratch table and PairTable and, when sums and products are chosen
// (OptWmSumsProducts), screens the sums and products of the ranked fragment
// count columns 1..K ("sn", "pn"; an Empty count is 0) and then of the
// percent columns ("sp", "pp"), each pass qualifying columns on its own
// table and numbering its files from 1.  A step of the descriptor table
// export.
void CombineFragmentDescriptors(Run& run);

}  // namespace talmiro
