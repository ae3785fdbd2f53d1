#pragma once

namespace talmiro {

struct Run;

// Grows MoleculeFragments by the current bond-order pair.
void AddBondToFragments(Run& run);

}  // namespace talmiro
