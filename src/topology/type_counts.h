#pragma once

namespace talmiro {

struct Run;

// Atom and bond type counts and the bond-index class entropy.
void CountAtomAndBondTypes(Run& run);

}  // namespace talmiro
