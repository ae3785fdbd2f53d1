#include "topology/rings.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "common/bond_index_classes.h"
#include "common/descriptor_cells.h"
#include "common/descriptor_columns.h"
#include "common/heavy_atoms.h"
#include "common/math_constants.h"
#include "common/run_state.h"

namespace talmiro {

namespace {

// The ring-size histogram: rings of size 3..10 in consecutive columns.
constexpr long kSmallestCountedRing = 3;
constexpr long kLargestCountedRing = 10;
static_assert(kTenRingCountColumn - kThreeRingCountColumn ==
              kLargestCountedRing - kSmallestCountedRing);

// A ring bond below this index is weak, whatever the method.
constexpr double kWeakBondIndex = 1.051;
constexpr double kAromaticBondIndex = 1.44059;
// The two measures of a ring are scaled so that a ring whose bonds all lie
// 0.39 from the aromatic index gets 1 in both, the line between aromatic and
// not: 1 / 0.39^2 = 6.574622 and 1 / 0.39^(1/3) = 1.368711, to six figures.
// Such a ring's measures are 0.9999997 and 0.9999992.  1.44059 - 0.39 and
// 1.44059 + 0.39 are 1.05059 and 1.83059, PM6's single-bond and aromatic
// limits (1.0506, 1.8306) to four decimals.
constexpr double kMeanSquareScale = 6.57462;
constexpr double kCubeRootScale = 1.36871;

// Molecules with more independent rings are skipped: their ring count
// explodes.
constexpr long kMaxCyclomaticNumber = 7;
constexpr std::size_t kMaxRings = 130;
constexpr int kMaxContinuations = 3;

// A ring in path order: atoms[0..size], the last repeating the first.
struct Ring {
    std::vector<int> atoms;
    long size = 0;
    double aromaticity = 0.0;
    long weakBonds = 0;  // kept only for the first rings that have more than 4
};

// The place of the atom pair (i, j) in a row-major square of atoms 0..n.
std::size_t PairOffset(int i, int j, int n) {
    return static_cast<std::size_t>(i) * static_cast<std::size_t>(n + 1) +
           static_cast<std::size_t>(j);
}

// The bond indices of atoms 1..n, read from the matrix once.
class BondIndices {
public:
    BondIndices(const Table2<double>& matrix, int n)
        : n_(n), value_(static_cast<std::size_t>((n + 1) * (n + 1)), 0.0) {
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                if (i != j) value_[Offset(i, j)] = matrix(i, j);
    }
    int AtomCount() const { return n_; }
    double operator()(int i, int j) const { return value_[Offset(i, j)]; }
    bool Bonded(int i, int j) const { return IsBond(value_[Offset(i, j)]); }
    void Remove(int i, int j) {
        value_[Offset(i, j)] = 0.0;
        value_[Offset(j, i)] = 0.0;
    }

private:
    std::size_t Offset(int i, int j) const { return PairOffset(i, j, n_); }

    int n_;
    std::vector<double> value_;
};

// The bond graph the ring search walks: its bonds, the pieces they join the
// atoms into (piece[i] is a representative atom) and their number.
struct BondGraph {
    long bonds = 0;
    long pieces = 0;
    std::vector<int> piece;

    // The independent rings of the graph, never negative: a molecule in
    // several pieces (a salt) is not short of one ring per extra piece.
    long CyclomaticNumber(int atoms) const { return bonds - atoms + pieces; }
};

BondGraph GraphOf(const BondIndices& bonds) {
    const int n = bonds.AtomCount();
    std::vector<int> parent(static_cast<std::size_t>(n + 1));
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&](int a) {
        while (parent[static_cast<std::size_t>(a)] != a) {
            const int up = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(a)])];
            parent[static_cast<std::size_t>(a)] = up;
            a = up;
        }
        return a;
    };
    BondGraph graph;
    // The bond-order reading writes each pair into both of its cells: a pair
    // is read once, above the diagonal.
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j)
            if (bonds.Bonded(i, j)) {
                ++graph.bonds;
                parent[static_cast<std::size_t>(root(i))] = root(j);
            }
    for (int i = 1; i <= n; ++i) {
        parent[static_cast<std::size_t>(i)] = root(i);
        if (parent[static_cast<std::size_t>(i)] == i) ++graph.pieces;
    }
    graph.piece = std::move(parent);
    return graph;
}

// Marks every listed heavy-atom single bond one of whose atoms also has a
// triple bond; the matrix is read before pruning.
void MarkSingleBondsNextToTripleBonds(Run& run) {
    Table2<long>& list = run.Molecule.SingleBondList;
    const Table2<double>& matrix = run.Molecule.BondIndexMatrix;
    // -1 unknown, 0 no triple bond, 1 a triple bond.
    std::vector<signed char> triple(static_cast<std::size_t>(kMaxBondedAtoms + 1), -1);
    auto hasTriple = [&](long atom) {
        if (atom < 1 || atom > kMaxBondedAtoms) return false;
        signed char& known = triple[static_cast<std::size_t>(atom)];
        if (known < 0) {
            known = 0;
            for (long k = 1; k <= kMaxBondedAtoms; ++k)
                if (IsTripleBond(matrix(atom, k))) known = 1;
        }
        return known == 1;
    };
    for (long s = 1; s <= list.LastRow(); ++s) {
        const long x = list(s, kSingleBondFirstAtom);
        if (x <= 0) continue;
        if (hasTriple(x) || hasTriple(list(s, kSingleBondSecondAtom)))
            list(s, kSingleBondTripleNeighbour) = 1;
    }
}

// Strips every atom with a single bond, again and again, until only the
// rings and the chains between them keep bonds.  Returns the degrees after
// pruning; the matrix and its degree column follow the local copy.
std::vector<int> PruneAcyclicAtoms(Run& run, BondIndices& bonds) {
    const int n = bonds.AtomCount();
    std::vector<int> degree(static_cast<std::size_t>(n + 1), 0);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if (bonds.Bonded(i, j)) ++degree[static_cast<std::size_t>(i)];

    Table2<double>& matrix = run.Molecule.BondIndexMatrix;
    bool again = true;
    while (again) {
        for (int i = 1; i <= n; ++i) {
            if (degree[static_cast<std::size_t>(i)] != 1) continue;
            int j = 1;
            while (j <= n && !bonds.Bonded(i, j)) ++j;
            if (j > n) continue;  // a one-sided cell of a hand-made matrix
            bonds.Remove(i, j);
            matrix(i, j) = 0.0;
            matrix(j, i) = 0.0;
            --degree[static_cast<std::size_t>(i)];
            --degree[static_cast<std::size_t>(j)];
        }
        again = false;
        for (int i = 1; i <= n; ++i) {
            // A one-sided cell (never written by the reader) can leave an
            // atom of degree 1 with no partner to strip.
            if (degree[static_cast<std::size_t>(i)] != 1) continue;
            int j = 1;
            while (j <= n && !bonds.Bonded(i, j)) ++j;
            if (j <= n) again = true;
        }
    }
    for (int i = 1; i <= n; ++i)
        matrix(i, kBondIndexPrunedDegree) =
            static_cast<double>(degree[static_cast<std::size_t>(i)]);
    return degree;
}

// Grows every path of bonds from a seed atom that never steps straight back,
// and keeps each ring such a path closes, once, in the order the paths
// reach it.  A path may close one ring only, so a path is followed only
// until it closes its ring: every longer path through the same closure
// holds the same ring and nothing else.  Following the paths depth first,
// continuations in ascending atom order, meets the rings in the order in
// which breadth-first growth of whole generations lays them down.
class RingFinder {
public:
    RingFinder(const BondIndices& bonds, std::vector<Ring>& rings, std::uint64_t stepBound)
        : rings_(rings), stepsLeft_(stepBound) {
        const int n = bonds.AtomCount();
        neighbours_.resize(static_cast<std::size_t>(n + 1));
        edge_.assign(static_cast<std::size_t>((n + 1) * (n + 1)), -1);
        int edges = 0;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                if (!bonds.Bonded(i, j)) continue;
                neighbours_[static_cast<std::size_t>(i)].push_back(j);
                if (i < j) {
                    edge_[PairOffset(i, j, n)] = edges;
                    edge_[PairOffset(j, i, n)] = edges;
                    ++edges;
                }
            }
        n_ = n;
        words_ = static_cast<std::size_t>(edges / 64 + 1);
        position_.assign(static_cast<std::size_t>(n + 1), -1);
        prefix_.assign(static_cast<std::size_t>(n + 2) * words_, 0);
        scratch_.assign(words_, 0);
        slots_.assign(kSlots, 0);
    }

    void GrowFrom(int seed) {
        path_.assign(1, seed);
        position_[static_cast<std::size_t>(seed)] = 0;
        std::fill_n(prefix_.begin(), words_, 0);
        Extend();
        position_[static_cast<std::size_t>(seed)] = -1;
    }

private:
    static constexpr std::size_t kSlots = 512;  // more than twice the ring rows

    int Edge(int i, int j) const { return edge_[PairOffset(i, j, n_)]; }
    std::uint64_t* Prefix(std::size_t depth) { return prefix_.data() + depth * words_; }

    // False once the bound is spent: the search then ends with the rings it
    // has found, as a full path table ends the growth.
    bool Step() {
        if (stepsLeft_ == 0) return false;
        --stepsLeft_;
        return true;
    }

    void Extend() {
        const std::size_t depth = path_.size() - 1;
        const int end = path_[depth];
        const int back = depth > 0 ? path_[depth - 1] : 0;
        int taken = 0;
        for (const int next : neighbours_[static_cast<std::size_t>(end)]) {
            if (next == back) continue;
            if (++taken > kMaxContinuations) break;
            if (!Step()) return;
            const int edge = Edge(end, next);
            const int at = position_[static_cast<std::size_t>(next)];
            if (at >= 0) {
                Close(static_cast<std::size_t>(at), edge);
                continue;
            }
            const std::uint64_t* before = Prefix(depth);
            std::uint64_t* after = Prefix(depth + 1);
            std::copy_n(before, words_, after);
            after[static_cast<std::size_t>(edge) / 64] ^= std::uint64_t{1} << (edge % 64);
            path_.push_back(next);
            position_[static_cast<std::size_t>(next)] = static_cast<int>(depth + 1);
            Extend();
            position_[static_cast<std::size_t>(next)] = -1;
            path_.pop_back();
        }
    }

    // The ring from path position at to the end, closed by the bond edge.
    void Close(std::size_t at, int edge) {
        const std::size_t depth = path_.size() - 1;
        const std::uint64_t* whole = Prefix(depth);
        const std::uint64_t* start = Prefix(at);
        std::uint64_t hash = 0;
        for (std::size_t w = 0; w < words_; ++w) {
            scratch_[w] = whole[w] ^ start[w];
            if (w == static_cast<std::size_t>(edge) / 64)
                scratch_[w] ^= std::uint64_t{1} << (edge % 64);
            hash = Mix(hash ^ scratch_[w]);
        }
        std::size_t slot = static_cast<std::size_t>(hash) & (kSlots - 1);
        for (; slots_[slot] != 0; slot = (slot + 1) & (kSlots - 1)) {
            const std::uint64_t* known =
                ringBonds_.data() + static_cast<std::size_t>(slots_[slot] - 1) * words_;
            if (std::equal(scratch_.begin(), scratch_.end(), known)) return;
        }
        if (rings_.size() >= kMaxRings) return;
        Ring ring;
        ring.atoms.assign(path_.begin() + static_cast<std::ptrdiff_t>(at), path_.end());
        ring.atoms.push_back(path_[at]);
        rings_.push_back(std::move(ring));
        ringBonds_.insert(ringBonds_.end(), scratch_.begin(), scratch_.end());
        slots_[slot] = static_cast<int>(rings_.size());
    }

    static std::uint64_t Mix(std::uint64_t x) {
        x ^= x >> 30;
        x *= 0xbf58476d1ce4e5b9ULL;
        x ^= x >> 27;
        x *= 0x94d049bb133111ebULL;
        x ^= x >> 31;
        return x;
    }

    std::vector<Ring>& rings_;
    int n_ = 0;
    std::vector<std::vector<int>> neighbours_;  // ascending
    std::vector<int> edge_;                     // bond number of an atom pair, -1 none
    std::size_t words_ = 1;
    std::vector<int> path_;
    std::vector<int> position_;           // of an atom in the path, -1 none
    std::vector<std::uint64_t> prefix_;   // bonds of the path up to each depth
    std::vector<std::uint64_t> scratch_;  // bonds of the ring being closed
    std::vector<std::uint64_t> ringBonds_;
    std::vector<int> slots_;  // ring number + 1 by bond-set hash, 0 free
    std::uint64_t stepsLeft_;
};

// The rings of every piece of the molecule, from the lowest atom of each
// piece that pruning left on a ring or between rings.
std::vector<Ring> FindRings(const BondIndices& bonds, const std::vector<int>& degree,
                            const std::vector<int>& piece, std::uint64_t stepBound) {
    std::vector<Ring> rings;
    RingFinder finder(bonds, rings, stepBound);
    const int n = bonds.AtomCount();
    std::vector<char> seeded(static_cast<std::size_t>(n + 1), 0);
    for (int i = 1; i <= n; ++i) {
        if (degree[static_cast<std::size_t>(i)] < 2) continue;
        char& done = seeded[static_cast<std::size_t>(piece[static_cast<std::size_t>(i)])];
        if (done) continue;
        done = 1;
        finder.GrowFrom(i);
    }
    return rings;
}

// Ascending size by exchanges; equal sizes are never exchanged, but an
// exchange can carry a ring past others of its size, so the order among
// them is the exchange sort's own (the first rings are treated apart).
void OrderBySize(std::vector<Ring>& rings) {
    for (std::size_t i = 0; i + 1 < rings.size(); ++i)
        for (std::size_t j = i + 1; j < rings.size(); ++j)
            if (rings[j].size < rings[i].size) std::swap(rings[i], rings[j]);
}

// The bond sums of one ring and its index; weak bonds are counted only for
// the first rings (firstRing).
void RateAromaticity(Ring& ring, const BondIndices& bonds, double limit1, bool firstRing) {
    long nb = 0;
    long weak = 0;
    double s1 = 0.0;
    double s2 = 0.0;
    for (long k = 0; k < ring.size; ++k) {
        const double b = bonds(ring.atoms[static_cast<std::size_t>(k)],
                               ring.atoms[static_cast<std::size_t>(k + 1)]);
        ++nb;
        if (b < kWeakBondIndex && firstRing) ++weak;
        const double deviation = kAromaticBondIndex - b;
        s2 = s2 + deviation * deviation;
        s1 = (s1 + kAromaticBondIndex) - b;
    }
    const double n = static_cast<double>(nb);
    const double a = (s2 * kMeanSquareScale) / n;
    const double b = std::pow(std::fabs(s1) / n, kCubeRootExponent) * kCubeRootScale;
    double index = RingAromaticityIndex(a, b);

    // Two single bonds in a row break the conjugation; the pair that meets
    // at the ring's first atom is not looked at.
    if (index > 0.0) {
        for (long k = 0; k + 2 <= ring.size; ++k) {
            const int x = ring.atoms[static_cast<std::size_t>(k)];
            const int y = ring.atoms[static_cast<std::size_t>(k + 1)];
            const int z = ring.atoms[static_cast<std::size_t>(k + 2)];
            if (bonds(x, y) < limit1 && bonds(y, z) < limit1) {
                index = 0.0;
                break;
            }
        }
    }
    ring.aromaticity = index;
    if (weak > 4 && firstRing) ring.weakBonds = weak;
}

void WriteShare(Run& run, long column, double count, long divisor, double scale) {
    if (divisor == 0)
        ClearDescriptor(run, column);
    else
        SetDescriptor(run, column, scale * count / static_cast<double>(divisor));
}

// The ring-size histogram and the rings as large as the heavy-atom skeleton.
void WriteRingSizeColumns(Run& run, const std::vector<Ring>& rings) {
    const long heavyAtoms = run.Molecule.Composition.HeavyAtomCount;
    std::vector<long> ofSize(kLargestCountedRing + 1, 0);
    long large = 0;
    long wholeSkeleton = 0;
    for (const Ring& ring : rings) {
        if (ring.size >= kSmallestCountedRing && ring.size <= kLargestCountedRing)
            ++ofSize[static_cast<std::size_t>(ring.size)];
        if (ring.size > kLargestCountedRing) ++large;
        if (ring.size == heavyAtoms) ++wholeSkeleton;
    }
    for (long size = kSmallestCountedRing; size <= kLargestCountedRing; ++size)
        SetDescriptor(run, kThreeRingCountColumn + (size - kSmallestCountedRing),
                      static_cast<double>(ofSize[static_cast<std::size_t>(size)]));
    SetDescriptor(run, kLargeRingCountColumn, static_cast<double>(large));
    SetDescriptor(run, kWholeSkeletonRingCountColumn, static_cast<double>(wholeSkeleton));
}

// Rates every ring and writes the aromatic ring count, the largest and
// smallest aromaticity and the weak-bond excess, which it returns; weak
// bonds count only in the first mu (smallest) rings.
long WriteAromaticityColumns(Run& run, std::vector<Ring>& rings, const BondIndices& bonds,
                             long mu) {
    long aromaticRings = 0;
    double largest = 0.0;
    double smallest = 1000.0;
    long weakRings = 0;
    long weakBonds = 0;
    for (std::size_t r = 0; r < rings.size(); ++r) {
        Ring& ring = rings[r];
        const bool firstRing = static_cast<long>(r) < mu;
        RateAromaticity(ring, bonds, run.BondIndexLimit1, firstRing);
        if (ring.weakBonds > 0) {
            ++weakRings;
            weakBonds += ring.weakBonds;
        }
        if (ring.aromaticity > 0.0) {
            ++aromaticRings;
            if (ring.aromaticity > largest) largest = ring.aromaticity;
            if (ring.aromaticity < smallest) smallest = ring.aromaticity;
        }
    }
    const long weakExcess = weakBonds - 4 * weakRings;
    SetDescriptor(run, kAromaticRingCountColumn, static_cast<double>(aromaticRings));
    SetDescriptor(run, kMaxRingAromaticityColumn, largest);
    SetDescriptor(run, kMinRingAromaticityColumn, smallest);
    SetDescriptor(run, kWeakBondExcessColumn, static_cast<double>(weakExcess));
    return weakExcess;
}

// Which atoms lie in a ring and in an aromatic ring, and which atom pairs
// are bonds of a ring, for atoms 1..n.
class RingMembers {
public:
    RingMembers(const std::vector<Ring>& rings, int n)
        : n_(n),
          inRing_(static_cast<std::size_t>(n + 1), 0),
          inAromaticRing_(static_cast<std::size_t>(n + 1), 0),
          ringBond_(static_cast<std::size_t>((n + 1) * (n + 1)), 0) {
        for (const Ring& ring : rings) {
            const bool aromatic = ring.aromaticity > 0.0;
            for (std::size_t k = 0; k < ring.atoms.size(); ++k) {
                const int atom = ring.atoms[k];
                inRing_[static_cast<std::size_t>(atom)] = 1;
                if (aromatic) inAromaticRing_[static_cast<std::size_t>(atom)] = 1;
                if (k + 1 < ring.atoms.size()) {
                    const int next = ring.atoms[k + 1];
                    ringBond_[PairOffset(atom, next, n)] = 1;
                    ringBond_[PairOffset(next, atom, n)] = 1;
                }
            }
        }
    }
    int AtomCount() const { return n_; }
    bool InRing(int atom) const { return inRing_[static_cast<std::size_t>(atom)] != 0; }
    bool InAromaticRing(int atom) const {
        return inAromaticRing_[static_cast<std::size_t>(atom)] != 0;
    }
    bool RingBond(int i, int j) const { return ringBond_[PairOffset(i, j, n_)] != 0; }

private:
    int n_;
    std::vector<char> inRing_;
    std::vector<char> inAromaticRing_;
    std::vector<char> ringBond_;
};

// The ring atoms, aromatic ring atoms (and those heavier than carbon) and
// ring bonds, with their shares.
void WriteRingAtomColumns(Run& run, const RingMembers& members, const BondIndices& bonds) {
    const MoleculeModel& molecule = run.Molecule;
    const long heavyAtoms = molecule.Composition.HeavyAtomCount;
    const long heavyBonds = molecule.Bonds.HeavyBondCount;
    const int n = members.AtomCount();
    long ringAtoms = 0;
    long aromaticAtoms = 0;
    long heavierThanCarbonAromaticAtoms = 0;
    for (int i = 1; i <= n; ++i) {
        if (members.InRing(i)) ++ringAtoms;
        if (!members.InAromaticRing(i)) continue;
        ++aromaticAtoms;
        if (molecule.AtomTable(i, kAtomMass) > kHeavierThanCarbonMass)
            ++heavierThanCarbonAromaticAtoms;
    }
    long ringBonds = 0;
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j)
            if (members.RingBond(i, j) && bonds.Bonded(i, j)) ++ringBonds;
    SetDescriptor(run, kRingAtomCountColumn, static_cast<double>(ringAtoms));
    WriteShare(run, kRingAtomShareColumn, static_cast<double>(ringAtoms), heavyAtoms, 1.0);
    SetDescriptor(run, kAromaticAtomCountColumn, static_cast<double>(aromaticAtoms));
    SetDescriptor(run, kHeavierThanCarbonAromaticAtomCountColumn,
                  static_cast<double>(heavierThanCarbonAromaticAtoms));
    WriteShare(run, kAromaticAtomShareColumn, static_cast<double>(aromaticAtoms), heavyAtoms, 1.0);
    SetDescriptor(run, kRingBondCountColumn, static_cast<double>(ringBonds));
    WriteShare(run, kRingBondPercentColumn, static_cast<double>(ringBonds), heavyBonds, 100.0);
}

// Rotatable bonds: listed single bonds off every ring and not next to a
// triple bond, with the weak-bond excess of saturated rings.
void WriteRotatableBondColumns(Run& run, const RingMembers& members, long weakExcess) {
    const Table2<long>& list = run.Molecule.SingleBondList;
    const int n = members.AtomCount();
    long rotatable = 0;
    // Every listed bond counts: the bond-order reading grows the list past
    // its first 100 rows rather than drop a bond.
    for (long s = 1; s <= list.LastRow(); ++s) {
        const long x = list(s, kSingleBondFirstAtom);
        if (x <= 0 || list(s, kSingleBondTripleNeighbour) == 1) continue;
        const long y = list(s, kSingleBondSecondAtom);
        const bool onRing = x <= n && y >= 1 && y <= n &&
                            members.RingBond(static_cast<int>(x), static_cast<int>(y));
        if (!onRing) ++rotatable;
    }
    const long rotatableBonds = rotatable + weakExcess;
    SetDescriptor(run, kRotatableBondCountColumn, static_cast<double>(rotatableBonds));
    WriteShare(run, kRotatableBondPercentColumn, static_cast<double>(rotatableBonds),
               run.Molecule.Bonds.HeavyBondCount, 100.0);
}

}  // namespace

double RingAromaticityIndex(double a, double b) {
    double c = 0.0;
    if (a <= 1.0 && b <= 1.0) {
        c = std::max(a, b);
    } else if (a >= 1.0 && b >= 1.0) {
        c = std::min(a, b);
    } else if (b < 1.0) {
        // a above 1, b below: the mean square says single and double bonds
        // alternate, the mean says they balance.
        if (b == 0.0) {
            c = 1.0;
        } else {
            const double ratio = a / b;
            if (ratio == 3.55) return -1000.0;
            c = 1.0 + 0.064 / std::pow(ratio - 3.55, 4.0);
        }
    } else {
        // a below 1 with b above: the mean square is never below the square
        // of the mean, and the scales keep it so to well above rounding.
        c = b;
    }
    const double square = c * c;
    if (!std::isfinite(square)) return -1000.0;
    return 1000.0 * (1.0 - square) / (1.0 + square);
}

void ComputeRingDescriptors(Run& run) {
    ComputeRingDescriptors(run, kRingSearchSteps);
}

void ComputeRingDescriptors(Run& run, std::uint64_t stepBound) {
    MoleculeModel& molecule = run.Molecule;
    const int n = static_cast<int>(std::clamp<long>(run.AtomCount, 0, kMaxAtoms));

    // The cyclomatic number and its gate count the graph the search walks:
    // every cell above the bond threshold, hydrogen pairs and indices above
    // the largest bond class included.  In a real output, whose bond-order
    // block prints each pair once and holds neither kind, these bonds are
    // the pairs BondCount counts.
    BondIndices bonds(molecule.BondIndexMatrix, n);
    const BondGraph graph = GraphOf(bonds);
    const long mu = graph.CyclomaticNumber(n);
    SetDescriptor(run, kCyclomaticNumberColumn, static_cast<double>(mu));
    WriteShare(run, kCyclomaticPercentColumn, static_cast<double>(mu),
               molecule.Composition.HeavyAtomCount, 100.0);
    if (mu > kMaxCyclomaticNumber) return;

    MarkSingleBondsNextToTripleBonds(run);
    const std::vector<int> degree = PruneAcyclicAtoms(run, bonds);
    std::vector<Ring> rings = FindRings(bonds, degree, graph.piece, stepBound);

    const long found = static_cast<long>(rings.size());
    SetDescriptor(run, kRingCountColumn, static_cast<double>(found));
    SetDescriptor(run, kRingSurplusColumn, static_cast<double>(found - mu));
    SetDescriptor(run, kCyclesPerRingColumn,
                  found > 0 ? static_cast<double>(mu) / static_cast<double>(found) : 0.0);
    const double subsets = std::pow(2.0, static_cast<double>(mu)) - static_cast<double>(mu) - 1.0;
    SetDescriptor(run, kRingSurplusShareColumn,
                  mu > 1 ? static_cast<double>(found - mu) / subsets : 0.0);

    for (Ring& ring : rings) ring.size = static_cast<long>(ring.atoms.size()) - 1;
    OrderBySize(rings);
    WriteRingSizeColumns(run, rings);
    const long weakExcess = WriteAromaticityColumns(run, rings, bonds, mu);
    const RingMembers members(rings, n);
    WriteRingAtomColumns(run, members, bonds);
    WriteRotatableBondColumns(run, members, weakExcess);
}

}  // namespace talmiro
