#pragma once

namespace talmiro {

struct Run;

// The geometry block, once per molecule at the bonding-contribution record:
// the composition descriptors, the dataset grid box, the mass frame, then
// the geometry descriptor steps on the oriented coordinates.
void DescribeGeometry(Run& run);

// The molecule's radius-padded extremes BoxXMin .. BoxZMax on the current
// coordinates: each coordinate pushed away from the origin by the atom's
// radius (a coordinate of 0 to +radius); a positive minimum is turned
// negative, so the box always holds the origin's side of each axis.
void ComputePaddedExtremes(Run& run);

// Widens the run's grid box by the molecule's padded extremes.
void UpdateGridBox(Run& run);

// Moves the molecule into its mass frame, in place in AtomTable: the centre
// of mass to the origin, the atom with the largest m r^2 onto the positive
// x axis, the atom with the largest m (y^2 + z^2) into the xy plane at
// y >= 0, each to within 0.1 angstrom unless its loop reached 10 turns.
void OrientToMassFrame(Run& run);

}  // namespace talmiro
