#pragma once

#include <cmath>

namespace talmiro {

struct Run;
struct AtomSpheres;

// The burial test of one sphere: a point whose distance from the centre,
// formed as the square root of ((dx^2 + dy^2) + dz^2), is at most the radius
// lies inside (a point on the sphere counts as inside).  The caller passes
// the squared distance in that order of summation.  The square root is taken
// only where comparing the squares could decide otherwise, so the answer is
// always that of the distance itself.
//
// RadiusTest holds the two limits of one radius, formed once for the many
// points tested against it: a squared distance below Below is inside, one
// above Above outside, whatever the square root would say.
struct RadiusTest {
    double Radius, Below, Above;

    RadiusTest() = default;  // for arrays filled before use
    explicit RadiusTest(double radius)
        : Radius(radius),
          Below((radius * radius) * (1.0 - 1e-12)),
          Above((radius * radius) * (1.0 + 1e-12)) {}

    bool Holds(double squaredDistance) const {
        if (squaredDistance < Below) return true;
        if (squaredDistance > Above) return false;
        return std::sqrt(squaredDistance) <= Radius;
    }
};

inline bool WithinRadius(double squaredDistance, double radius) {
    return RadiusTest(radius).Holds(squaredDistance);
}

// The burial test of a point against the molecule: atoms 1..AtomCount in
// order, the first whose sphere holds the point raises InsideCount by 1.
void CountPointInsideAtoms(Run& run, double px, double py, double pz);

// The number of points of the 40 x 40 x 40 grid over the molecule's box
// (Geometry.BoxXMin..BoxZMax) that lie inside at least one atom sphere, the
// event loop's hand-overs counting one per point.  The points sit at the upper
// ends of the 40 equal intervals of every edge.  Gives the count that the
// burial test of every point gives, without testing every atom at every
// point.
long CountGridPointsInside(Run& run, const AtomSpheres& spheres);

// Column 61, the grid volume, and the columns built on it.
void ComputeGridVolume(Run& run);

}  // namespace talmiro
