#include "shape/orientation.h"

#include <algorithm>
#include <cmath>

#include "common/heavy_atoms.h"
#include "common/math_constants.h"
#include "common/plane_rotation.h"
#include "common/run_state.h"
#include "shape/ellipsoid_shape.h"
#include "shape/shape_coordinates_file.h"

namespace talmiro {

namespace {

// Only pairs above this index are bonds of the molecule model.
constexpr double kStoredBondIndex = 0.24;
// Below this mass an atom counts as a hydrogen of its heavy neighbours.
constexpr double kHydrogenMassLimit = 10.0;
// The code of a heavy atom with no heavy neighbour and no hydrogen.
constexpr double kIsolatedNeighbourCode = 7.0;

// Added to every coordinate by the translation and to both terms of every
// arctangent quotient, so an atom exactly on an axis still gives a quotient.
constexpr double kOffset = 0.0001;
// A target within this distance of its axis or plane is in place.
constexpr double kTolerance = 0.1;
constexpr int kMaxTurns = 10;

// arctan(numerator / denominator); a zero denominator gives +-pi/2 by the
// numerator's sign, and 0 for 0/0, so no turn is ever by NaN.
double ArcTanOfQuotient(double numerator, double denominator) {
    if (denominator == 0.0) {
        if (numerator > 0.0) return kPi / 2.0;
        if (numerator < 0.0) return -kPi / 2.0;
        return 0.0;
    }
    return std::atan(numerator / denominator);
}

void FindMaxAtomRadius(Run& run) {
    double& radius = run.Molecule.Shape.MaxAtomRadius;
    radius = 0.0;
    for (long a = 1; a <= run.AtomCount; ++a)
        radius = std::max(radius, run.Molecule.AtomTable(a, kAtomRadius));
}

}  // namespace

void CountAttachedHydrogens(Run& run) {
    const Table2<double>& atoms = run.Molecule.AtomTable;
    const Table2<double>& bonds = run.Molecule.BondIndexMatrix;
    Table2<double>& heavy = run.Molecule.HeavyAtomConnections;

    long k = 0;
    for (long c = 1; c <= run.AtomCount; ++c) {
        if (!IsHeavyAtomMass(atoms(c, kAtomMass))) continue;
        ++k;
        for (long f = 1; f <= run.AtomCount; ++f) {
            if (f == c || !(atoms(f, kAtomMass) < kHydrogenMassLimit)) continue;
            if (bonds(c, f) > kStoredBondIndex || bonds(f, c) > kStoredBondIndex)
                heavy(k, kHeavyAtomHydrogens) += 1.0;
        }
    }

    // The codes cover every heavy row and, as far as the table reaches, the
    // rows up to HeavyAtomCount (which also counts lithium and beryllium).
    const long rows =
        std::min(std::max(k, run.Molecule.Composition.HeavyAtomCount), kMaxBondedAtoms);
    for (long i = 1; i <= rows; ++i) {
        double code = kIsolatedNeighbourCode;
        for (long j = 1; j <= rows; ++j) {
            if (j == i || !(heavy(i, j) > 0.0 || heavy(j, i) > 0.0)) continue;
            const double connections =
                heavy(j, kHeavyAtomNeighbours) + heavy(j, kHeavyAtomHydrogens);
            if (connections < code) code = connections;
        }
        heavy(i, kHeavyAtomNeighbourCode) = heavy(i, kHeavyAtomHydrogens) > 0.0 ? 1.0 : code;
    }
}

void OrientMolecule(Run& run) {
    Table2<double>& atoms = run.Molecule.AtomTable;
    const long n = run.AtomCount;

    long first = 0;
    long second = 0;
    for (long a = 1; a <= n && second == 0; ++a) {
        if (!IsHeavyAtomMass(atoms(a, kAtomMass))) continue;
        (first == 0 ? first : second) = a;
    }
    if (first == 0) return;

    const double x0 = atoms(first, kAtomX);
    const double y0 = atoms(first, kAtomY);
    const double z0 = atoms(first, kAtomZ);
    for (long a = 1; a <= n; ++a) {
        atoms(a, kAtomX) = atoms(a, kAtomX) - x0 + kOffset;
        atoms(a, kAtomY) = atoms(a, kAtomY) - y0 + kOffset;
        atoms(a, kAtomZ) = atoms(a, kAtomZ) - z0 + kOffset;
    }

    // A turn need not place its target at once: in some quadrants it doubles
    // the target's angle or carries it to the opposite side, and a later turn
    // brings it into tolerance.  Ten turns at most, then the target stays.
    if (second != 0) {
        for (int turn = 1; turn <= kMaxTurns; ++turn) {
            const double xs = atoms(second, kAtomX);
            const double zs = atoms(second, kAtomZ);
            if (std::abs(zs) <= kTolerance) break;
            const double alpha = ArcTanOfQuotient(zs + kOffset, xs + kOffset);
            // About y: the turn of the (z, x) plane.
            TurnInPlane(atoms, n, kAtomZ, kAtomX, xs >= 0.0 ? alpha : kPi - alpha);
        }
        for (int turn = 1; turn <= kMaxTurns; ++turn) {
            const double xs = atoms(second, kAtomX);
            const double ys = atoms(second, kAtomY);
            if (xs >= 0.0 && std::abs(ys) <= kTolerance) break;
            const double alpha = ArcTanOfQuotient(ys + kOffset, xs + kOffset);
            TurnInPlane(atoms, n, kAtomX, kAtomY, xs >= 0.0 ? alpha : kPi - alpha);
        }
    }

    long farthest = 0;
    double farthestDistance = 0.0;
    for (long a = 1; a <= n; ++a) {
        if (!IsHeavyAtomMass(atoms(a, kAtomMass))) continue;
        const double y = atoms(a, kAtomY);
        const double z = atoms(a, kAtomZ);
        const double distance = std::sqrt(y * y + z * z);
        if (distance > farthestDistance) {
            farthestDistance = distance;
            farthest = a;
        }
    }
    if (farthest == 0) return;
    for (int turn = 1; turn <= kMaxTurns; ++turn) {
        const double yf = atoms(farthest, kAtomY);
        const double zf = atoms(farthest, kAtomZ);
        if (yf >= 0.0 && std::abs(zf) <= kTolerance) break;
        const double beta = std::abs(ArcTanOfQuotient(zf + kOffset, yf + kOffset));
        // Same signs of y and z: pi - beta; opposite signs: beta.
        const bool sameSide = (yf >= 0.0) == (zf >= 0.0);
        TurnInPlane(atoms, n, kAtomY, kAtomZ, sameSide ? kPi - beta : beta);
    }
}

void OrientMoleculeAndFitShape(Run& run) {
    Table1<double>& shape = run.Molecule.Shape.SurfaceAtomShape;
    for (long a = 1; a <= shape.Last(); ++a) shape(a) = 0.0;
    CountAttachedHydrogens(run);
    FindMaxAtomRadius(run);
    OrientMolecule(run);
    WriteShapeFile(run);
    FitEllipsoidShape(run);
}

}  // namespace talmiro
