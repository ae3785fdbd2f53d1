#include "mopac/geometry.h"

#include <numbers>

#include "common/plane_rotation.h"
#include "common/run_state.h"
#include "mopac/atomic_surfaces.h"
#include "mopac/box_ellipsoid.h"
#include "mopac/grid_volume.h"
#include "mopac/moments_of_inertia.h"
#include "mopac/topological_indices.h"
#include "topology/composition.h"

namespace talmiro {

namespace {

// A turn's zero quotient denominator gives pi / 2 to the double's precision,
// what the arctangent of the quotient's infinity is.
constexpr double kFrameRightAngle = std::numbers::pi / 2.0;

// A coordinate pushed away from the origin by the radius; 0 goes to +r.
double Padded(double c, double r) {
    if (c > 0.0) return c + r;
    if (c < 0.0) return c - r;
    return r;
}

void Widen(double p, double& minimum, double& maximum) {
    if (p < minimum) minimum = p;
    if (p > maximum) maximum = p;
}

// The atom with the largest value, the lowest-numbered of equals; 0 when no
// value is above 0.
template <typename Value>
long AtomWithLargest(const Run& run, Value value) {
    double best = 0.0;
    long atom = 0;
    for (long a = 1; a <= run.AtomCount; ++a) {
        const double v = value(a);
        if (v > best) {
            best = v;
            atom = a;
        }
    }
    return atom;
}

void MoveCentreOfMassToOrigin(Run& run) {
    Table2<double>& atoms = run.Molecule.AtomTable;
    const double molarMass = run.Molecule.Composition.MolarMass;
    // Without mass there is no centre: the molecule stays where it is.
    if (molarMass == 0.0) return;
    for (long c = kAtomX; c <= kAtomZ; ++c) {
        double moment = 0.0;
        for (long a = 1; a <= run.AtomCount; ++a) moment += atoms(a, kAtomMass) * atoms(a, c);
        const double centre = moment / molarMass;
        for (long a = 1; a <= run.AtomCount; ++a) atoms(a, c) -= centre;
    }
}

// Atom P onto the positive x axis: first about y into the xy plane, then
// about z onto the axis.
void PlaceLargestMoment(Run& run) {
    Table2<double>& atoms = run.Molecule.AtomTable;
    GeometryValues& geometry = run.Molecule.Geometry;
    const long p = AtomWithLargest(run, [&atoms](long a) {
        const double x = atoms(a, kAtomX), y = atoms(a, kAtomY), z = atoms(a, kAtomZ);
        return atoms(a, kAtomMass) * (x * x + y * y + z * z);
    });
    if (p == 0) return;

    geometry.TurnsAboutY =
        TurnIntoPlace(atoms, run.AtomCount, p, kIntoXyPlaneAboutY, kFrameRightAngle);
    geometry.TurnsAboutZ =
        TurnIntoPlace(atoms, run.AtomCount, p, kOntoPositiveXAboutZ, kFrameRightAngle);
}

// Atom Q into the xy plane on the positive y side, by turns about x.
void PlaceLargestAxisMoment(Run& run) {
    Table2<double>& atoms = run.Molecule.AtomTable;
    GeometryValues& geometry = run.Molecule.Geometry;
    const long q = AtomWithLargest(run, [&atoms](long a) {
        const double y = atoms(a, kAtomY), z = atoms(a, kAtomZ);
        return atoms(a, kAtomMass) * (y * y + z * z);
    });
    if (q == 0) return;

    geometry.TurnsAboutX =
        TurnIntoPlace(atoms, run.AtomCount, q, kOntoPositiveYSideAboutX, kFrameRightAngle);
}

}  // namespace

void ComputePaddedExtremes(Run& run) {
    GeometryValues& box = run.Molecule.Geometry;
    box.BoxXMin = box.BoxYMin = box.BoxZMin = 100.0;
    box.BoxXMax = box.BoxYMax = box.BoxZMax = -100.0;
    const Table2<double>& atoms = run.Molecule.AtomTable;
    for (long a = 1; a <= run.AtomCount; ++a) {
        const double r = atoms(a, kAtomRadius);
        Widen(Padded(atoms(a, kAtomX), r), box.BoxXMin, box.BoxXMax);
        Widen(Padded(atoms(a, kAtomY), r), box.BoxYMin, box.BoxYMax);
        Widen(Padded(atoms(a, kAtomZ), r), box.BoxZMin, box.BoxZMax);
    }
    // Only the minima are mirrored; a negative maximum stays as it is.
    for (double* minimum : {&box.BoxXMin, &box.BoxYMin, &box.BoxZMin})
        if (*minimum > 0.0) *minimum = -*minimum;
}

void UpdateGridBox(Run& run) {
    const GeometryValues& box = run.Molecule.Geometry;
    if (box.BoxXMax > run.GridXMax) run.GridXMax = box.BoxXMax;
    if (box.BoxXMin < run.GridXMin) run.GridXMin = box.BoxXMin;
    if (box.BoxYMax > run.GridYMax) run.GridYMax = box.BoxYMax;
    if (box.BoxYMin < run.GridYMin) run.GridYMin = box.BoxYMin;
    if (box.BoxZMax > run.GridZMax) run.GridZMax = box.BoxZMax;
    // GridZMin is held in single precision.
    if (box.BoxZMin < run.GridZMin) run.GridZMin = static_cast<float>(box.BoxZMin);
}

void OrientToMassFrame(Run& run) {
    MoveCentreOfMassToOrigin(run);
    PlaceLargestMoment(run);
    PlaceLargestAxisMoment(run);
}

void DescribeGeometry(Run& run) {
    ComputeCompositionDescriptors(run);
    // The grid box lies in the frame of the outputs, in which the 3-D pass
    // reads the coordinates again: it is taken before the orientation.
    ComputePaddedExtremes(run);
    UpdateGridBox(run);
    OrientToMassFrame(run);
    ComputeBoxDescriptors(run);
    ComputeAtomicSurfaces(run);
    ComputeGridVolume(run);
    ComputeTopologicalIndices(run);
    ComputeMomentsOfInertia(run);
}

}  // namespace talmiro
