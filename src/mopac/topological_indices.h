#pragma once

namespace talmiro {

struct Run;

// Whether two heavy atoms of van der Waals radii radiusI and radiusJ, whose
// centres lie distance angstroms apart, are bonded in the geometric
// heavy-atom graph: distance at most (radiusI + radiusJ) / f, with f = 1.6
// when either radius exceeds 1.78, otherwise 1.87.
bool TestGeometricBond(double radiusI, double radiusJ, double distance);

// The geometric heavy-atom graph (HeavyAtomConnections: adjacency and the
// heavy-neighbour count), its topological distances (TopologicalDistances,
// with their row sums), the topological indices and DistanceSumConnectivity.
void ComputeTopologicalIndices(Run& run);

}  // namespace talmiro
