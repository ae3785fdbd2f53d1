#pragma once

namespace talmiro {

struct BondOrderPair;
struct Run;

// Grows MoleculeFragments by the bond-order pair, whose atom j is partner.
void AddBondToFragments(Run& run, const BondOrderPair& pair, long partner);

}  // namespace talmiro
