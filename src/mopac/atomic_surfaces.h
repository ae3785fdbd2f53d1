#pragma once

#include <array>
#include <cstddef>

namespace talmiro {

struct Run;
struct AtomSpheres;

// Sample points of every atom's sphere: a golden-section spiral of unit
// vectors, fixed and near-uniform (equal-area bands along z).
inline constexpr std::size_t kSpherePointCount = 1000;
struct UnitVector {
    double x, y, z;
};
const std::array<UnitVector, kSpherePointCount>& SpherePoints();

// The exposed surface of atom (0-based index into spheres): the share of
// its sample points that no other atom's sphere holds, times the sphere's
// area (4 pi) r^2.  The atom's own sphere takes no part.  Sets InsideCount to
// the atom's buried points; the event loop's hand-overs count one per point.
double ExposedAtomSurface(Run& run, const AtomSpheres& spheres, long atom);

// The exposed atomic surfaces, their charge classes and column 17.
void ComputeAtomicSurfaces(Run& run);

}  // namespace talmiro
