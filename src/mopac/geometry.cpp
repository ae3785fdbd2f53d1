#include "mopac/geometry.h"

#include <cmath>

#include "common/math_constants.h"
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

// Each rotation loop ends when its atom is this close to where it belongs,
// or after this many turns.
constexpr double kFrameTolerance = 0.1;
constexpr int kMaxTurns = 10;
// Added to both coordinates of every angle's ratio, as the frame is defined.
constexpr double kAngleOffset = 0.0001;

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

// The principal arctangent of num / den.  A zero denominator gives +-pi/2 as
// the quotient's infinity does; 0 / 0 (both offset coordinates exactly 0)
// would carry NaN into every coordinate and is taken as the angle 0.
double ArcTanOfRatio(double num, double den) {
    const double angle = std::atan(num / den);
    return std::isnan(angle) ? 0.0 : angle;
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
// about z onto the axis.  A turn can overshoot to twice the angle; a later
// pass of the same loop finishes the job.
void PlaceLargestMoment(Run& run) {
    Table2<double>& atoms = run.Molecule.AtomTable;
    GeometryValues& geometry = run.Molecule.Geometry;
    const long p = AtomWithLargest(run, [&atoms](long a) {
        const double x = atoms(a, kAtomX), y = atoms(a, kAtomY), z = atoms(a, kAtomZ);
        return atoms(a, kAtomMass) * (x * x + y * y + z * z);
    });
    if (p == 0) return;

    while (std::abs(atoms(p, kAtomZ)) > kFrameTolerance) {
        ++geometry.TurnsAboutY;
        const double x = atoms(p, kAtomX);
        const double theta = ArcTanOfRatio(atoms(p, kAtomZ) + kAngleOffset, x + kAngleOffset);
        const double phi = x >= 0.0 ? theta : kPi - theta;
        // x' = x c + z s, z' = z c - x s: the turn of the (z, x) plane.
        TurnInPlane(atoms, run.AtomCount, kAtomZ, kAtomX, phi);
        if (geometry.TurnsAboutY == kMaxTurns) break;
    }

    while (!(atoms(p, kAtomX) >= 0.0 && std::abs(atoms(p, kAtomY)) <= kFrameTolerance)) {
        ++geometry.TurnsAboutZ;
        const double x = atoms(p, kAtomX);
        const double theta = ArcTanOfRatio(atoms(p, kAtomY) + kAngleOffset, x + kAngleOffset);
        const double phi = x >= 0.0 ? theta : kPi - theta;
        TurnInPlane(atoms, run.AtomCount, kAtomX, kAtomY, phi);
        if (geometry.TurnsAboutZ == kMaxTurns) break;
    }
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

    while (!(atoms(q, kAtomY) >= 0.0 && std::abs(atoms(q, kAtomZ)) <= kFrameTolerance)) {
        ++geometry.TurnsAboutX;
        const double y = atoms(q, kAtomY), z = atoms(q, kAtomZ);
        const double theta = std::abs(ArcTanOfRatio(z + kAngleOffset, y + kAngleOffset));
        // The angle by the quadrant of Q: pi - theta when y and z share a
        // sign, theta when they differ.
        const double phi = (y >= 0.0) == (z >= 0.0) ? kPi - theta : theta;
        TurnInPlane(atoms, run.AtomCount, kAtomY, kAtomZ, phi);
        if (geometry.TurnsAboutX == kMaxTurns) break;
    }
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
    // A too-large molecule's stop does not end the block: the molecule loop
    // sees it when the molecule is done.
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
