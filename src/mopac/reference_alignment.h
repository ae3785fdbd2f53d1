#pragma once

namespace talmiro {

struct Run;

// Compares the molecule's leading atoms with the pilot molecule's and adds to ReferenceMatch.
void MatchReferenceAtoms(Run& run);

}  // namespace talmiro
