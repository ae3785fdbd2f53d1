#include "mopac/topological_indices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "common/descriptor_cells.h"
#include "common/descriptor_columns.h"
#include "common/heavy_atoms.h"
#include "common/run_state.h"
#include "mopac/geometry_support.h"

namespace talmiro {

namespace {

constexpr double kLargeRadius = 1.78;
constexpr double kLargeRadiusDivisor = 1.6;
constexpr double kRadiusDivisor = 1.87;
constexpr long kNeighbourCountColumn = 151;
constexpr long kDistanceSumColumn = 151;

// Carbon for the neighbour-count columns: a mass in the open window.
bool IsCarbonMass(double mass) {
    return mass > 11.5 && mass < 12.5;
}

// Heavy-atom numbers run 1..kMaxAtoms; index 0 stays unused.
constexpr std::size_t kSlots = kMaxAtoms + 1;
template <typename T>
using HeavyMatrix = std::array<std::array<T, kSlots>, kSlots>;

}  // namespace

bool TestGeometricBond(double radiusI, double radiusJ, double distance) {
    const double divisor =
        radiusI > kLargeRadius || radiusJ > kLargeRadius ? kLargeRadiusDivisor : kRadiusDivisor;
    return distance <= (radiusI + radiusJ) / divisor;
}

void ComputeTopologicalIndices(Run& run) {
    MoleculeModel& molecule = run.Molecule;
    const Table2<double>& atoms = molecule.AtomTable;
    Table2<double>& connections = molecule.HeavyAtomConnections;
    Table2<double>& distances = molecule.TopologicalDistances;
    const HeavyAtomNumbering heavy = NumberHeavyAtoms(atoms, run.AtomCount);
    const long h = heavy.Count;
    const auto slot = [](long number) { return static_cast<std::size_t>(number); };
    const auto atomOf = [&](long number) { return heavy.AtomOfNumber[slot(number)]; };

    // 1. Geometric bonds between heavy atoms.
    HeavyMatrix<bool> bonded{};
    std::array<std::vector<long>, kSlots> neighbours;  // increasing numbers
    for (long a = 1; a < h; ++a) {
        const long i = atomOf(a);
        for (long b = a + 1; b <= h; ++b) {
            const long j = atomOf(b);
            const double dx = atoms(i, kAtomX) - atoms(j, kAtomX);
            const double dy = atoms(i, kAtomY) - atoms(j, kAtomY);
            const double dz = atoms(i, kAtomZ) - atoms(j, kAtomZ);
            const double d = std::sqrt((dx * dx + dy * dy) + dz * dz);
            if (!TestGeometricBond(atoms(i, kAtomRadius), atoms(j, kAtomRadius), d)) continue;
            connections(a, b) = 1.0;
            connections(b, a) = 1.0;
            bonded[slot(a)][slot(b)] = bonded[slot(b)][slot(a)] = true;
        }
    }
    for (long a = 1; a <= h; ++a)
        for (long b = 1; b <= h; ++b)
            if (bonded[slot(a)][slot(b)]) neighbours[slot(a)].push_back(b);

    // 2, 3. Heavy-neighbour counts; the largest of carbon and of the others.
    std::array<long, kSlots> degree{};
    double largestCarbon = 0.0, largestOther = 0.0;
    for (long a = 1; a <= h; ++a) {
        degree[slot(a)] = static_cast<long>(neighbours[slot(a)].size());
        const double count = static_cast<double>(degree[slot(a)]);
        connections(a, kNeighbourCountColumn) = count;
        double& largest = IsCarbonMass(atoms(atomOf(a), kAtomMass)) ? largestCarbon : largestOther;
        if (count > largest) largest = count;
    }
    SetDescriptor(run, kMaxCarbonHeavyNeighbourCountColumn, largestCarbon);
    SetDescriptor(run, kMaxOtherHeavyNeighbourCountColumn, largestOther);

    // 4. Topological distances by breadth-first search from every heavy
    // atom; atoms in another connected piece keep distance 0.
    HeavyMatrix<long> d{};
    std::vector<long> level, next;
    for (long s = 1; s <= h; ++s) {
        std::array<bool, kSlots> reached{};
        reached[slot(s)] = true;
        level.assign(1, s);
        for (long l = 1; !level.empty(); ++l) {
            next.clear();
            for (long a : level)
                for (long b : neighbours[slot(a)]) {
                    if (reached[slot(b)]) continue;
                    reached[slot(b)] = true;
                    d[slot(s)][slot(b)] = l;
                    next.push_back(b);
                }
            level.swap(next);
        }
        for (long b = 1; b <= h; ++b)
            if (b != s) distances(s, b) = static_cast<double>(d[slot(s)][slot(b)]);
    }

    // 5. Distance sums (rows without a heavy atom sum to 0).
    std::array<long, kSlots> sum{};
    for (long a = 1; a <= h; ++a)
        for (long b = 1; b <= h; ++b) sum[slot(a)] += d[slot(a)][slot(b)];
    for (long a = 1; a <= distances.LastRow(); ++a)
        distances(a, kDistanceSumColumn) = a <= h ? static_cast<double>(sum[slot(a)]) : 0.0;

    // 6. Pair sums.
    std::array<double, kSlots> reciprocalSum{};
    for (long a = 1; a <= h; ++a)
        for (long b = 1; b <= h; ++b)
            if (d[slot(a)][slot(b)] > 0)
                reciprocalSum[slot(a)] += 1.0 / static_cast<double>(d[slot(a)][slot(b)]);
    double randic = 0.0, distanceSumConnectivity = 0.0, zagreb = 0.0, distance2Connectivity = 0.0;
    double wiener = 0.0, harary = 0.0, reciprocalConnectivity = 0.0;
    long distance2Pairs = 0;
    for (long i = 1; i < h; ++i) {
        const double di = static_cast<double>(degree[slot(i)]);
        for (long j = i + 1; j <= h; ++j) {
            const long dij = d[slot(i)][slot(j)];
            const double dj = static_cast<double>(degree[slot(j)]);
            wiener += static_cast<double>(dij);
            if (dij > 0) harary += 1.0 / static_cast<double>(dij);
            if (dij == 1) {
                randic += 1.0 / std::sqrt(di * dj);
                zagreb += di * dj;
                distanceSumConnectivity += 1.0 / std::sqrt(static_cast<double>(sum[slot(i)]) *
                                                           static_cast<double>(sum[slot(j)]));
                reciprocalConnectivity +=
                    1.0 / std::sqrt(reciprocalSum[slot(i)] * reciprocalSum[slot(j)]);
            }
            if (dij == 2) {
                ++distance2Pairs;
                // A pair with several common neighbours (a four-membered
                // ring) adds one term, with the largest middle degree.
                double middle = 0.0;
                for (long k : neighbours[slot(i)])
                    if (bonded[slot(j)][slot(k)])
                        middle = std::max(middle, static_cast<double>(degree[slot(k)]));
                distance2Connectivity += 1.0 / std::sqrt((di * middle) * dj);
            }
        }
    }

    // 7. Hyper-Wiener index: half the sum over pairs of d^2 + d.
    double squares = 0.0;
    for (long i = 1; i <= h; ++i)
        for (long j = 1; j <= h; ++j)
            squares += static_cast<double>(d[slot(i)][slot(j)] * d[slot(j)][slot(i)]);
    const double hyperWiener = ((squares / 2.0) + wiener) / 2.0;

    // 8. Entropy of the distance classes over all pairs (pairs in different
    // pieces count in the whole but in no class).
    long largestDistance = 0;
    for (long i = 1; i < h; ++i)
        for (long j = i + 1; j <= h; ++j)
            largestDistance = std::max(largestDistance, d[slot(i)][slot(j)]);
    std::vector<long> pairsAt(static_cast<std::size_t>(largestDistance) + 1, 0);
    for (long i = 1; i < h; ++i)
        for (long j = i + 1; j <= h; ++j) ++pairsAt[static_cast<std::size_t>(d[slot(i)][slot(j)])];
    const double pairCount = static_cast<double>(h) * static_cast<double>(h - 1) / 2.0;
    double distanceEntropy = 0.0;
    for (long k = 1; k <= largestDistance; ++k) {
        const double p = static_cast<double>(pairsAt[static_cast<std::size_t>(k)]) / pairCount;
        if (p > 0.0) distanceEntropy -= p * std::log(p);
    }

    // 9. Entropy of the distance sums over the heavy atoms.
    long largestSum = 0;
    for (long i = 1; i <= h; ++i) largestSum = std::max(largestSum, sum[slot(i)]);
    std::vector<long> atomsWithSum(static_cast<std::size_t>(largestSum) + 1, 0);
    for (long i = 1; i <= h; ++i) ++atomsWithSum[static_cast<std::size_t>(sum[slot(i)])];
    double sumEntropy = 0.0;
    for (long k = 1; k <= largestSum; ++k) {
        const double q =
            static_cast<double>(atomsWithSum[static_cast<std::size_t>(k)]) / static_cast<double>(h);
        if (q > 0.0) sumEntropy -= q * std::log(q);
    }

    const double heavyCount = static_cast<double>(h);
    molecule.SurfaceTopology.DistanceSumConnectivity = Cell(distanceSumConnectivity);
    SetDescriptor(run, kRandicIndexColumn, randic);
    SetDescriptor(run, kRandicPerHeavyAtomColumn, Quotient(randic, heavyCount));
    SetDescriptor(run, kDistanceTwoPairsColumn, 2.0 * static_cast<double>(distance2Pairs));
    SetDescriptor(run, kDistanceTwoPairsPerHeavyAtomColumn,
                  Quotient(2.0 * static_cast<double>(distance2Pairs), heavyCount));
    SetDescriptor(run, kZagrebIndexColumn, zagreb);
    SetDescriptor(run, kZagrebPerHeavyAtomColumn, Quotient(zagreb, heavyCount));
    SetDescriptor(run, kDistanceTwoConnectivityColumn, distance2Connectivity);
    SetDescriptor(run, kDistanceTwoConnectivityPerHeavyAtomColumn,
                  Quotient(distance2Connectivity, heavyCount));
    SetDescriptor(run, kWienerIndexColumn, wiener);
    SetDescriptor(run, kWienerPerHeavyAtomColumn, Quotient(wiener, heavyCount));
    SetDescriptor(run, kHararyIndexColumn, harary);
    SetDescriptor(run, kHararyPerHeavyAtomColumn, Quotient(harary, heavyCount));
    SetDescriptor(run, kReciprocalDistanceConnectivityColumn, reciprocalConnectivity);
    SetDescriptor(run, kReciprocalDistanceConnectivityPerHeavyAtomColumn,
                  Quotient(reciprocalConnectivity, heavyCount));
    SetDescriptor(run, kHyperWienerIndexColumn, hyperWiener);
    SetDescriptor(run, kHyperWienerPerHeavyAtomColumn, Quotient(hyperWiener, heavyCount));
    SetDescriptor(run, kDistanceEntropyColumn, distanceEntropy);
    SetDescriptor(run, kDistanceSumEntropyColumn, sumEntropy);
}

}  // namespace talmiro
