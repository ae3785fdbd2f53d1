#pragma once

namespace talmiro {

struct Run;

// Compares the molecule's leading atoms with the pilot molecule's and adds to ReferenceMatch.
void MatchReferenceAtoms(Run& run);

// The leading reference points that the molecules overlap: those whose match
// distance, averaged over all N + M molecules, is at most 0.1 angstrom, up to
// the first that is not, and never the last of the twenty (so at most 19).
// Reads ReferenceMatch and changes nothing: every call gives the same count.
int OverlappedReferencePoints(const Run& run);

}  // namespace talmiro
