#pragma once

namespace talmiro {

struct Run;

// Centroid, exposed-atom and charge-class columns, with the water and octanol
// likeness: the four steps below, always all four and in this order.
void ComputeShapeChargeDescriptors(Run& run);

// Distances of the atoms from their centroid and of the exposed atoms from
// theirs, and the spread of the exposed atoms' distances to the bounding box
// (columns 67, 248, 294..297, 462, 470, 447).
void ComputeCentroidDistanceStatistics(Run& run);
// The exposed atoms by net-charge class (ChargeClassCounts) and the entropy
// of that distribution in bits (column 436).
void ComputeChargeClassEntropy(Run& run);
// The spread of the heavy atoms' eccentricity ratios (column 469).
void ComputeEccentricityRatioSpread(Run& run);

// The net-charge class 1..13 of a charge: a charge on a bound belongs to the
// class above it.
int ChargeClassOf(double charge);

}  // namespace talmiro
