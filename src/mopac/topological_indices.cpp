#include "mopac/topological_indices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "common/descriptor_cells.h"
#include "common/descriptor_columns.h"
#include "common/element_recognition.h"
#include "common/heavy_atoms.h"
#include "common/run_state.h"
#include "mopac/geometry_support.h"

namespace talmiro {

namespace {

constexpr double kLargeRadius = 1.78;
constexpr double kLargeRadiusDivisor = 1.6;
constexpr double kRadiusDivisor = 1.87;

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

namespace {

std::size_t Slot(long number) {
    return static_cast<std::size_t>(number);
}

// The geometric heavy-atom graph, by heavy-atom number 1..count.
struct HeavyGraph {
    long count = 0;
    HeavyMatrix<bool> bonded{};
    std::array<std::vector<long>, kSlots> neighbours;  // increasing numbers
    std::array<long, kSlots> degree{};
};

// The topological distance of every two heavy atoms and each atom's sum of
// them; atoms in another connected piece keep distance 0.
struct HeavyDistances {
    HeavyMatrix<long> d{};
    std::array<long, kSlots> sum{};
};

// The sums over the pairs i < j of heavy atoms.
struct PairSums {
    double randic = 0.0, distanceSumConnectivity = 0.0, zagreb = 0.0, distance2Connectivity = 0.0;
    double wiener = 0.0, harary = 0.0, reciprocalConnectivity = 0.0;
    long distance2Pairs = 0;
};

// 1. Geometric bonds between heavy atoms, also into HeavyAtomConnections.
void FindGeometricBonds(const Table2<double>& atoms, const HeavyAtomNumbering& heavy,
                        Table2<double>& connections, HeavyGraph& graph) {
    const long h = graph.count;
    const auto atomOf = [&](long number) { return heavy.AtomOfNumber[Slot(number)]; };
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
            graph.bonded[Slot(a)][Slot(b)] = graph.bonded[Slot(b)][Slot(a)] = true;
        }
    }
    for (long a = 1; a <= h; ++a)
        for (long b = 1; b <= h; ++b)
            if (graph.bonded[Slot(a)][Slot(b)]) graph.neighbours[Slot(a)].push_back(b);
}

// 2, 3. Heavy-neighbour counts, also into HeavyAtomConnections; the largest
// of carbon and of the other heavy atoms.
void CountHeavyNeighbours(Run& run, const HeavyAtomNumbering& heavy, HeavyGraph& graph) {
    const Table2<double>& atoms = run.Molecule.AtomTable;
    Table2<double>& connections = run.Molecule.HeavyAtomConnections;
    const auto atomOf = [&](long number) { return heavy.AtomOfNumber[Slot(number)]; };
    double largestCarbon = 0.0, largestOther = 0.0;
    for (long a = 1; a <= graph.count; ++a) {
        graph.degree[Slot(a)] = static_cast<long>(graph.neighbours[Slot(a)].size());
        const double count = static_cast<double>(graph.degree[Slot(a)]);
        connections(a, kHeavyAtomNeighbours) = count;
        // Carbon: an atom of mass 11.5 .. 12.5, a range that holds only
        // carbon's table mass (the element window test checks every table
        // mass), so IsElement tells it.
        const bool carbon = IsElement(atoms(atomOf(a), kAtomMass), Element::C);
        double& largest = carbon ? largestCarbon : largestOther;
        if (count > largest) largest = count;
    }
    SetDescriptor(run, kMaxCarbonHeavyNeighbourCountColumn, largestCarbon);
    SetDescriptor(run, kMaxOtherHeavyNeighbourCountColumn, largestOther);
}

// 4. Topological distances by breadth-first search from every heavy atom,
// also into TopologicalDistances; 5. the distance sums (rows without a heavy
// atom sum to 0).
void MeasureDistances(const HeavyGraph& graph, Table2<double>& distances, HeavyDistances& result) {
    const long h = graph.count;
    HeavyMatrix<long>& d = result.d;
    std::vector<long> level, next;
    for (long s = 1; s <= h; ++s) {
        std::array<bool, kSlots> reached{};
        reached[Slot(s)] = true;
        level.assign(1, s);
        for (long l = 1; !level.empty(); ++l) {
            next.clear();
            for (long a : level)
                for (long b : graph.neighbours[Slot(a)]) {
                    if (reached[Slot(b)]) continue;
                    reached[Slot(b)] = true;
                    d[Slot(s)][Slot(b)] = l;
                    next.push_back(b);
                }
            level.swap(next);
        }
        for (long b = 1; b <= h; ++b)
            if (b != s) distances(s, b) = static_cast<double>(d[Slot(s)][Slot(b)]);
    }

    for (long a = 1; a <= h; ++a)
        for (long b = 1; b <= h; ++b) result.sum[Slot(a)] += d[Slot(a)][Slot(b)];
    // The rows beyond the heavy atoms stay as the fresh model left them: 0.
    for (long a = 1; a <= h; ++a)
        distances(a, kHeavyAtomDistanceSum) = static_cast<double>(result.sum[Slot(a)]);
}

// 6. The pair sums of the indices.
PairSums SumOverPairs(const HeavyGraph& graph, const HeavyDistances& distances) {
    const long h = graph.count;
    const HeavyMatrix<long>& d = distances.d;
    const std::array<long, kSlots>& sum = distances.sum;
    const std::array<long, kSlots>& degree = graph.degree;
    std::array<double, kSlots> reciprocalSum{};
    for (long a = 1; a <= h; ++a)
        for (long b = 1; b <= h; ++b)
            if (d[Slot(a)][Slot(b)] > 0)
                reciprocalSum[Slot(a)] += 1.0 / static_cast<double>(d[Slot(a)][Slot(b)]);
    PairSums sums;
    for (long i = 1; i < h; ++i) {
        const double di = static_cast<double>(degree[Slot(i)]);
        for (long j = i + 1; j <= h; ++j) {
            const long dij = d[Slot(i)][Slot(j)];
            const double dj = static_cast<double>(degree[Slot(j)]);
            sums.wiener += static_cast<double>(dij);
            if (dij > 0) sums.harary += 1.0 / static_cast<double>(dij);
            if (dij == 1) {
                sums.randic += 1.0 / std::sqrt(di * dj);
                sums.zagreb += di * dj;
                sums.distanceSumConnectivity += 1.0 / std::sqrt(static_cast<double>(sum[Slot(i)]) *
                                                                static_cast<double>(sum[Slot(j)]));
                sums.reciprocalConnectivity +=
                    1.0 / std::sqrt(reciprocalSum[Slot(i)] * reciprocalSum[Slot(j)]);
            }
            if (dij == 2) {
                ++sums.distance2Pairs;
                // A pair with several common neighbours (a four-membered
                // ring) adds one term, with the largest middle degree.
                double middle = 0.0;
                for (long k : graph.neighbours[Slot(i)])
                    if (graph.bonded[Slot(j)][Slot(k)])
                        middle = std::max(middle, static_cast<double>(degree[Slot(k)]));
                sums.distance2Connectivity += 1.0 / std::sqrt((di * middle) * dj);
            }
        }
    }
    return sums;
}

// 7. Hyper-Wiener index: half the sum over pairs of d^2 + d.
double HyperWienerIndex(const HeavyMatrix<long>& d, long h, double wiener) {
    double squares = 0.0;
    for (long i = 1; i <= h; ++i)
        for (long j = 1; j <= h; ++j)
            squares += static_cast<double>(d[Slot(i)][Slot(j)] * d[Slot(j)][Slot(i)]);
    return ((squares / 2.0) + wiener) / 2.0;
}

// -sum p ln p over the classes 1..last of a histogram, p = count / total;
// class 0 counts in the total but has no term.
double HistogramEntropy(const std::vector<long>& counts, double total) {
    double entropy = 0.0;
    for (std::size_t k = 1; k < counts.size(); ++k) {
        const double p = static_cast<double>(counts[k]) / total;
        if (p > 0.0) entropy -= p * std::log(p);
    }
    return entropy;
}

// 8. Entropy of the distance classes over all pairs (pairs in different
// pieces count in the whole but in no class).
double DistanceEntropy(const HeavyMatrix<long>& d, long h) {
    long largestDistance = 0;
    for (long i = 1; i < h; ++i)
        for (long j = i + 1; j <= h; ++j)
            largestDistance = std::max(largestDistance, d[Slot(i)][Slot(j)]);
    std::vector<long> pairsAt(static_cast<std::size_t>(largestDistance) + 1, 0);
    for (long i = 1; i < h; ++i)
        for (long j = i + 1; j <= h; ++j) ++pairsAt[static_cast<std::size_t>(d[Slot(i)][Slot(j)])];
    const double pairCount = static_cast<double>(h) * static_cast<double>(h - 1) / 2.0;
    return HistogramEntropy(pairsAt, pairCount);
}

// 9. Entropy of the distance sums over the heavy atoms.
double DistanceSumEntropy(const std::array<long, kSlots>& sum, long h) {
    long largestSum = 0;
    for (long i = 1; i <= h; ++i) largestSum = std::max(largestSum, sum[Slot(i)]);
    std::vector<long> atomsWithSum(static_cast<std::size_t>(largestSum) + 1, 0);
    for (long i = 1; i <= h; ++i) ++atomsWithSum[static_cast<std::size_t>(sum[Slot(i)])];
    return HistogramEntropy(atomsWithSum, static_cast<double>(h));
}

// An index and, in its own column, the index per heavy atom.
void SetIndex(Run& run, long column, long perHeavyAtomColumn, double index, double heavyCount) {
    SetDescriptor(run, column, index);
    SetDescriptor(run, perHeavyAtomColumn, Quotient(index, heavyCount));
}

}  // namespace

void ComputeTopologicalIndices(Run& run) {
    MoleculeModel& molecule = run.Molecule;
    const HeavyAtomNumbering heavy = NumberHeavyAtoms(molecule.AtomTable, run.AtomCount);
    HeavyGraph graph;
    graph.count = heavy.Count;
    FindGeometricBonds(molecule.AtomTable, heavy, molecule.HeavyAtomConnections, graph);
    CountHeavyNeighbours(run, heavy, graph);
    HeavyDistances distances;
    MeasureDistances(graph, molecule.TopologicalDistances, distances);
    const PairSums sums = SumOverPairs(graph, distances);

    const long h = graph.count;
    const double heavyCount = static_cast<double>(h);
    molecule.SurfaceTopology.DistanceSumConnectivity = Cell(sums.distanceSumConnectivity);
    SetIndex(run, kRandicIndexColumn, kRandicPerHeavyAtomColumn, sums.randic, heavyCount);
    SetIndex(run, kTwiceDistanceTwoPairsColumn, kTwiceDistanceTwoPairsPerHeavyAtomColumn,
             2.0 * static_cast<double>(sums.distance2Pairs), heavyCount);
    SetIndex(run, kZagrebIndexColumn, kZagrebPerHeavyAtomColumn, sums.zagreb, heavyCount);
    SetIndex(run, kDistanceTwoConnectivityColumn, kDistanceTwoConnectivityPerHeavyAtomColumn,
             sums.distance2Connectivity, heavyCount);
    SetIndex(run, kWienerIndexColumn, kWienerPerHeavyAtomColumn, sums.wiener, heavyCount);
    SetIndex(run, kHararyIndexColumn, kHararyPerHeavyAtomColumn, sums.harary, heavyCount);
    SetIndex(run, kReciprocalDistanceConnectivityColumn,
             kReciprocalDistanceConnectivityPerHeavyAtomColumn, sums.reciprocalConnectivity,
             heavyCount);
    SetIndex(run, kHyperWienerIndexColumn, kHyperWienerPerHeavyAtomColumn,
             HyperWienerIndex(distances.d, h, sums.wiener), heavyCount);
    SetDescriptor(run, kDistanceEntropyColumn, DistanceEntropy(distances.d, h));
    SetDescriptor(run, kDistanceSumEntropyColumn, DistanceSumEntropy(distances.sum, h));
}

}  // namespace talmiro
