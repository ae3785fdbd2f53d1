#pragma once

namespace talmiro {

struct BondOrderPair;
struct Run;

// Adds the bond-order pair, whose atom j is partner, to its pair class.
void AccumulatePairClassTerm(Run& run, const BondOrderPair& pair, long partner);

}  // namespace talmiro
