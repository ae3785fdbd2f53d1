#pragma once

namespace talmiro {

struct Run;

// The fragment columns of the molecule, after DescribeFragments.
void ComputeFragmentColumns(Run& run);

// The molecule's fragment types: FragmentCounts and FragmentPercents.
void RegisterFragmentTypes(Run& run);

}  // namespace talmiro
