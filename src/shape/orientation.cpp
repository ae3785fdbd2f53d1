#include "shape/orientation.h"

#include <algorithm>
#include <cmath>

#include "common/bond_index_classes.h"
#include "common/heavy_atoms.h"
#include "common/math_constants.h"
#include "common/plane_rotation.h"
#include "common/run_state.h"
#include "shape/ellipsoid_shape.h"
#include "shape/shape_coordinate_lines.h"

namespace talmiro {

namespace {

// The code of a heavy atom with no heavy neighbour and no hydrogen.
constexpr double kIsolatedNeighbourCode = 7.0;

// The frame's origin lies this far from the first heavy atom on every axis:
// the translation adds it to every coordinate.
constexpr double kTranslationOffset = 0.0001;
// A turn's zero quotient denominator gives half of kPi, the pi of every
// shape angle.
constexpr double kShapeRightAngle = kPi / 2.0;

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
            // Every atom that is not heavy counts as a hydrogen of its heavy
            // neighbours.
            if (f == c || IsHeavyAtomMass(atoms(f, kAtomMass))) continue;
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
        atoms(a, kAtomX) = atoms(a, kAtomX) - x0 + kTranslationOffset;
        atoms(a, kAtomY) = atoms(a, kAtomY) - y0 + kTranslationOffset;
        atoms(a, kAtomZ) = atoms(a, kAtomZ) - z0 + kTranslationOffset;
    }

    if (second != 0) {
        TurnIntoPlace(atoms, n, second, kIntoXyPlaneAboutY, kShapeRightAngle);
        TurnIntoPlace(atoms, n, second, kOntoPositiveXAboutZ, kShapeRightAngle);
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
    TurnIntoPlace(atoms, n, farthest, kOntoPositiveYSideAboutX, kShapeRightAngle);
}

void OrientMoleculeAndFitShape(Run& run) {
    Table1<double>& shape = run.Molecule.Shape.SurfaceAtomShape;
    for (long a = 1; a <= shape.Last(); ++a) shape(a) = 0.0;
    CountAttachedHydrogens(run);
    FindMaxAtomRadius(run);
    OrientMolecule(run);
    AppendMoleculeShapeBlock(run);
    FitEllipsoidShape(run);
}

}  // namespace talmiro
