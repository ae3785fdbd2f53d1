#pragma once

namespace talmiro {

struct Run;

// The canonical orientation, the shape coordinate block and the ellipsoid
// shape columns, in this order: SurfaceAtomShape cleared,
// CountAttachedHydrogens, FindMaxAtomRadius, OrientMolecule,
// AppendMoleculeShapeBlock, FitEllipsoidShape.
void OrientMoleculeAndFitShape(Run& run);

// HeavyAtomConnections' kHeavyAtomHydrogens (hydrogens of each heavy atom,
// added to what the column holds) and kHeavyAtomNeighbourCode (1 for a heavy
// atom bearing hydrogen, else the fewest connections among its heavy
// neighbours, 7 without any).
void CountAttachedHydrogens(Run& run);

// Moves the molecule in place into the canonical frame: the first heavy
// atom at the origin (offset by 0.0001 on each axis), the second on the +x
// axis, the heavy atom farthest from the x axis into the xy plane on the
// side y >= 0, each within 0.1 angstrom and at most ten turns per rotation.
// Without heavy atoms nothing moves; with one, only the translation and the
// turn about x apply.
void OrientMolecule(Run& run);

}  // namespace talmiro
