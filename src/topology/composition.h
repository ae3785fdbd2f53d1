#pragma once

namespace talmiro {

struct Run;

// Element composition and mass descriptors, first step of the geometry
// block.  Leaves MolarMass, ElementCount, HeteroAtomCount and HeavyAtomCount
// for the steps after it; runs the atom-group pair distances, the
// radius-class entropy and the pair sums.  A molecule of more atoms than
// AtomTable holds is refused where its output is read, so none comes here.
void ComputeCompositionDescriptors(Run& run);

// The element counts, the molar mass, the composition entropy and the
// heaviest atom of another element (the first steps of the above).
void CountElements(Run& run);

}  // namespace talmiro
