#pragma once

namespace talmiro {

struct BondOrderPair;
struct Run;

// Grows MoleculeFragments by the bond-order pair.
void AddBondToFragments(Run& run, const BondOrderPair& pair);

}  // namespace talmiro
