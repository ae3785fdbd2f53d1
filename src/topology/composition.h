#pragma once

namespace talmiro {

struct Run;

// Element composition, mass descriptors and the size check, first step of the
// geometry block.  Leaves MolarMass, ElementCount, HeteroAtomCount and
// HeavyAtomCount for the steps after it; runs the atom-group pair distances
// always and the radius-class entropy and pair sums unless the molecule is
// too large.
void ComputeCompositionDescriptors(Run& run);

// The element counts, the molar mass, the composition entropy and the
// heaviest atom of another element (the first steps of the above).
void CountElements(Run& run);

// Refuses a molecule of more than 150 atoms with the too-large block and the
// stop flag; true when the molecule passes.
bool CheckMoleculeSize(Run& run);

}  // namespace talmiro
