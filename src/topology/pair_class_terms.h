#pragma once

namespace talmiro {

struct Run;

// Adds the current bond-order pair to its pair class.
void AccumulatePairClassTerm(Run& run);

}  // namespace talmiro
