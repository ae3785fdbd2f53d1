#pragma once

namespace talmiro {

struct Run;

// The group of an atom, 0..10 (0: in no group): 1 a carbon with exactly
// four geometric neighbours, 2 a halogen, 3..6 O, N, S, P without and 7..10
// with a hydrogen neighbour.  Labels in kAtomGroupLabels.
int AtomGroupOf(const Run& run, long atom);

// Number, sum, mean, minimum and maximum of the distances between the atoms
// of every pair of groups, into row MoleculeIndex of PairClassDistanceTable.
void BuildClassPairDistances(Run& run);

}  // namespace talmiro
