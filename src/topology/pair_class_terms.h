#pragma once

namespace talmiro {

struct BondOrderPair;
struct Run;

// Adds the bond-order pair to its pair class.
void AccumulatePairClassTerm(Run& run, const BondOrderPair& pair);

}  // namespace talmiro
