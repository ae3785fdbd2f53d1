#pragma once

#include <algorithm>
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

// The smallest and the largest squared distance that the burial test forms
// between centre (cx, cy, cz) and any point of the box [xLow, xHigh] x
// [yLow, yHigh] x [zLow, zHigh] (each low at most its high).  Rounding is
// monotone: every difference, square and partial sum of a point in the box
// lies between those formed from the box's bounds, so the squared distance
// of the point, summed in the same order, lies between the two.  With every
// bound and the centre finite, a sphere whose RadiusTest has Above below
// Nearest holds no point of the box, one whose Below lies above Farthest
// holds every point.
struct SquaredDistanceRange {
    double Nearest, Farthest;
};
inline SquaredDistanceRange BoxSquaredDistances(double xLow, double xHigh, double yLow,
                                                double yHigh, double zLow, double zHigh,
                                                double cx, double cy, double cz) {
    // Per axis the box's most negative and most positive difference; at most
    // one of the two maxima of the nearest is not 0.
    const double bx = xLow - cx, ax = xHigh - cx;
    const double by = yLow - cy, ay = yHigh - cy;
    const double bz = zLow - cz, az = zHigh - cz;
    const double nx = std::max(bx, 0.0) + std::max(-ax, 0.0);
    const double ny = std::max(by, 0.0) + std::max(-ay, 0.0);
    const double nz = std::max(bz, 0.0) + std::max(-az, 0.0);
    const double fx = std::max(-bx, ax), fy = std::max(-by, ay), fz = std::max(-bz, az);
    return {(nx * nx + ny * ny) + nz * nz, (fx * fx + fy * fy) + fz * fz};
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
