#pragma once

namespace talmiro {

struct Run;

// The key of a fragment type: mass times signed atom count, rounded half up
// to one decimal, floor(10 * mass * count + 0.5) * 0.1.  A
// fragment with a polar hydrogen has a negative count, so it never shares a
// type with the same formula without one.
double FragmentSignature(double mass, double count);

// The fragment columns of the molecule, after DescribeFragments: names the
// molecule's output in row 1 of MoleculeFragments and leaves the number of
// fragments in FragmentRowCursor.
void ComputeFragmentColumns(Run& run);

// The molecule's fragment types: its row of FragmentCounts and
// FragmentPercents, and a column for every type not met before (at most 500).
void RegisterFragmentTypes(Run& run);

}  // namespace talmiro
