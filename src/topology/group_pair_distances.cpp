/*
 * Sorts atoms other than hydrogen into groups by element and geometric neighbours, then gathers
 * distance statistics for every unordered pair of grouped atoms. AtomGroupOf finds neighbours with
 * GeometricBondTest, which reads atom positions and radii. BuildClassPairDistances decides each
 * atom's group once, then walks pairs i < j and updates five consecutive cells per group pair in
 * row MoleculeIndex of PairClassDistanceTable. The cells are accumulated, not overwritten, so a
 * row holds the totals of every call made on it.
 */
#include "topology/group_pair_distances.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "common/element_recognition.h"
#include "common/number_rules.h"
#include "common/run_state.h"
#include "topology/radius_pair_sums.h"

namespace talmiro {

namespace {

// More atom pairs than a molecule of the table can have.
constexpr std::int32_t kMaxPairs = kMaxAtoms * kMaxAtoms;
// A carbon is in group 1 only with exactly this many neighbours; one with three returns 0.
constexpr long kCarbonNeighbours = 4;

constexpr int kCarbonGroup = 1;
constexpr int kHalogenGroup = 2;
// The group with a hydrogen neighbour lies 4 above the one without.
constexpr int kHydrogenBearingShift = 4;

// 3..6 for O, N, S, P; 0 for any other element.
int HeteroGroupOf(Element element) {
    switch (element) {
        case Element::O:
            return 3;
        case Element::N:
            return 4;
        case Element::S:
            return 5;
        case Element::P:
            return 6;
        default:
            return 0;
    }
}

// Tests every other atom, so each call costs one pass over the molecule.
bool HasHydrogenNeighbour(const Run& run, long atom) {
    const Table2<double>& atoms = run.Molecule.AtomTable;
    for (long k = 1; k <= run.AtomCount; ++k)
        if (k != atom && IsHydrogenMass(atoms(k, kAtomMass)) && GeometricBondTest(run, atom, k))
            return true;
    return false;
}

}  // namespace

int AtomGroupOf(const Run& run, long atom) {
    const double m = run.Molecule.AtomTable(atom, kAtomMass);
    // Only atoms other than hydrogen can be in a group.
    if (IsHydrogenMass(m)) return 0;
    const Element element = ElementByMass(m);
    if (element == Element::C) {
        long neighbours = 0;
        for (long k = 1; k <= run.AtomCount; ++k)
            if (k != atom && GeometricBondTest(run, atom, k)) ++neighbours;
        // Neighbours of any element count, hydrogen included.
        return neighbours == kCarbonNeighbours ? kCarbonGroup : 0;
    }
    if (element == Element::F || element == Element::Cl || element == Element::Br ||
        element == Element::I)
        return kHalogenGroup;
    const int group = HeteroGroupOf(element);
    if (group == 0) return 0;
    // For example, an N with a hydrogen neighbour gets 4 + 4 = 8.
    return HasHydrogenNeighbour(run, atom) ? group + kHydrogenBearingShift : group;
}

void BuildClassPairDistances(Run& run) {
    const Table2<double>& atoms = run.Molecule.AtomTable;
    const long n = run.AtomCount;
    // A group depends on the molecule only: decided once per atom.
    std::array<int, kMaxAtoms + 1> groups{};
    for (long a = 1; a <= n && a <= kMaxAtoms; ++a)
        groups[static_cast<std::size_t>(a)] = AtomGroupOf(run, a);

    Table2<Cell>& table = run.PairClassDistanceTable;
    const long row = run.MoleculeIndex;
    for (long i = 1; i < n; ++i) {
        const int u = groups[static_cast<std::size_t>(i)];
        if (u == 0) continue;
        for (long j = i + 1; j <= n; ++j) {
            const int v = groups[static_cast<std::size_t>(j)];
            if (v == 0) continue;
            const double dx = atoms(i, kAtomX) - atoms(j, kAtomX);
            const double dy = atoms(i, kAtomY) - atoms(j, kAtomY);
            const double dz = atoms(i, kAtomZ) - atoms(j, kAtomZ);
            const double d = std::sqrt(dx * dx + dy * dy + dz * dz);

            // The smaller group goes first, so (3, 1) and (1, 3) share cells; class c owns columns
            // 5c-4 to 5c, e.g. class 2 owns columns 6 to 10.
            const long last = 5L * PairClassNumber(u < v ? u : v, u < v ? v : u);
            Cell& count = table(row, last - 4);
            Cell& sum = table(row, last - 3);
            Cell& minimum = table(row, last - 1);
            Cell& maximum = table(row, last);
            // A stored count that does not read as a whole number in 0..kMaxPairs restarts at 0
            // before the 1 is added.
            count = WholeNumber<std::int32_t>(count.Number(), 0, kMaxPairs).value_or(0) + 1;
            sum = sum.Number() + d;
            // The mean is rewritten after each pair, so it stays equal to the current sum over the
            // current count.
            table(row, last - 2) = sum.Number() / count.Number();
            // The minimum starts at 0, which stands for "none yet".
            if (minimum.Number() == 0.0 || d < minimum.Number()) minimum = d;
            // The maximum also starts at 0; as distances are never negative, any positive distance
            // replaces it.
            if (d > maximum.Number()) maximum = d;
        }
    }
}

}  // namespace talmiro
