/*
 * Marks the atoms of the shape-charge walk with fewer than three connections as exposed, counting
 * them. ShapeAtomCount bounds that walk.
 */
#include "shape/exposed_atoms.h"

#include <algorithm>

#include "common/heavy_atoms.h"
#include "common/run_state.h"

namespace talmiro {

namespace {

// An atom with fewer connections than this is exposed.
constexpr double kBuriedDegree = 3.0;

}  // namespace

long ShapeAtomCount(const Run& run) {
    // A negative AtomCount gives 0, so no atom is walked.
    return std::clamp(run.AtomCount, 0L, std::min(kMaxAtoms, run.Molecule.AtomTable.LastRow()));
}

ExposedAtoms FindExposedAtoms(const Run& run) {
    const Table2<double>& atoms = run.Molecule.AtomTable;
    const Table2<double>& heavy = run.Molecule.HeavyAtomConnections;
    ExposedAtoms exposed;
    const long n = ShapeAtomCount(run);
    long k = 0;  // heavy-atom number, the row of HeavyAtomConnections
    for (long a = 1; a <= n; ++a) {
        // A light atom keeps degree 1, below 3, so it is always exposed.
        double degree = 1.0;
        if (IsHeavyAtomMass(atoms(a, kAtomMass))) {
            // k advances only on heavy atoms, so row k is the k-th heavy atom in atom order.
            ++k;
            degree = heavy(k, kHeavyAtomNeighbours) + heavy(k, kHeavyAtomHydrogens);
        }
        if (degree < kBuriedDegree) {
            exposed.IsExposed[static_cast<std::size_t>(a)] = true;
            ++exposed.Count;
        }
    }
    return exposed;
}

}  // namespace talmiro
