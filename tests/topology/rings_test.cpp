#include "topology/rings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "common/descriptor_cells.h"
#include "common/run_state.h"
#include "mopac/molecule_descriptors.h"
#include "support/output_parse.h"
#include "support/run_tables.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

using testing::MakeRun;
using testing::TempDir;

constexpr double kC = 12.01, kH = 1.01, kN = 14.01, kO = 16.00, kS = 32.07, kCl = 35.45;
constexpr double kPm6Limit1 = 1.0506;

// Every column the ring descriptors may write.
const std::vector<long> kRingColumns = {20,  54,  183, 184, 185, 186, 187, 188, 189, 190,
                                        191, 192, 193, 194, 195, 196, 197, 198, 199, 200,
                                        201, 202, 232, 233, 234, 236, 309, 358, 433};

// Empties the current molecule's whole-molecule columns, as a row the run
// has not yet filled holds them, so a column the step leaves alone shows.
void ClearWholeMoleculeColumns(Run& run) {
    for (long column = 1; column <= kLastWmDescriptorColumn; ++column) ClearDescriptor(run, column);
}

bool IsHalogenMass(double mass) {
    return (mass > 18.96 && mass < 19.06) || (mass > 34.96 && mass < 36.01) ||
           (mass > 79.84 && mass < 79.96) || (mass > 126.85 && mass < 126.96);
}

// What the bond-order reading leaves for the ring descriptors, worked out
// from the matrix as that reading defines it: every pair of at least 0.24
// whose mass product is at least 2 is a bond-order pair; BondCount counts
// those above 0.7 and at most 3.4, HeavyBondCount those whose product is
// above 115, and the single-bond list takes those below the first limit
// with a product above 33 and no halogen.  The output prints the lower
// triangle, row atom first; rows are taken here one after the other.
void DeriveBondInputs(Run& run) {
    MoleculeModel& m = run.Molecule;
    long bonds = 0, heavyBonds = 0, heavyAtoms = 0, listed = 0;
    m.SingleBondList.Fill(1, 100, 1, kSingleBondTripleNeighbour, 0);
    for (long i = 1; i <= run.AtomCount; ++i) {
        const double mi = m.AtomTable(i, kAtomMass);
        if (std::abs(mi - kH) > 0.05) ++heavyAtoms;
        for (long j = 1; j < i; ++j) {
            const double b = m.BondIndexMatrix(i, j);
            if (b < 0.24) continue;
            const double mj = m.AtomTable(j, kAtomMass);
            const float product = static_cast<float>(mj * mi);
            if (!(product >= 2.0f)) continue;
            if (b > 0.7 && b <= 3.4) ++bonds;
            if (product > 115.0f) ++heavyBonds;
            if (product > 33.0f && b < run.BondIndexLimit1 && !IsHalogenMass(mi) &&
                !IsHalogenMass(mj)) {
                // A full list grows, as the bond-order reading grows it.
                if (++listed > m.SingleBondList.LastRow()) m.SingleBondList.AddRows(100);
                m.SingleBondList(listed, kSingleBondFirstAtom) = i;
                m.SingleBondList(listed, kSingleBondSecondAtom) = j;
            }
        }
    }
    m.Bonds.BondCount = bonds;
    m.Bonds.HeavyBondCount = heavyBonds;
    m.Composition.HeavyAtomCount = heavyAtoms;
}

// A hand-built molecule: atoms by mass, bonds by index, PM6 limits.
class RingTest : public ::testing::Test {
protected:
    void SetUp() override {
        run_ = MakeRun(dir_.Path());
        run_->MoleculeIndex = 1;
        run_->BondIndexLimit1 = kPm6Limit1;
    }
    long Atom(double mass) {
        const long k = ++run_->AtomCount;
        run_->Molecule.AtomTable(k, kAtomMass) = mass;
        return k;
    }
    std::vector<long> Atoms(int count, double mass) {
        std::vector<long> atoms;
        for (int k = 0; k < count; ++k) atoms.push_back(Atom(mass));
        return atoms;
    }
    void Bond(long i, long j, double index) {
        run_->Molecule.BondIndexMatrix(i, j) = index;
        run_->Molecule.BondIndexMatrix(j, i) = index;
    }
    // Closes atoms into a ring, bond k joining atom k and the next.
    void Ring(const std::vector<long>& atoms, const std::vector<double>& indices) {
        for (std::size_t k = 0; k < atoms.size(); ++k)
            Bond(atoms[k], atoms[(k + 1) % atoms.size()], indices[k % indices.size()]);
    }
    void Hydrogens(long atom, int count) {
        for (int k = 0; k < count; ++k) Bond(atom, Atom(kH), 0.95);
    }
    void Compute() {
        DeriveBondInputs(*run_);
        ComputeRingDescriptors(*run_);
    }
    const Cell& Column(long c) const { return run_->DescriptorTable(1, c); }
    double Value(long c) const { return Column(c).Number(); }
    // Each expected cell of the row is written and holds its value.
    void ExpectColumns(const std::map<long, double>& expected) const {
        for (const auto& [column, value] : expected) {
            ASSERT_FALSE(Column(column).IsEmpty()) << "column " << column;
            EXPECT_DOUBLE_EQ(Value(column), value) << "column " << column;
        }
    }

    // A molecule stopped by the gate: the cyclomatic number and its share per
    // heavy atom are the only ring columns written.
    void ExpectOnlyTheGateColumns() const {
        for (long column : kRingColumns) {
            if (column != 20 && column != 358) {
                EXPECT_TRUE(Column(column).IsEmpty()) << column;
            }
        }
    }

    TempDir dir_;
    std::unique_ptr<talmiro::Run> run_;
};

// Six carbons with six hydrogens: 12 atoms, 12 bonds, one ring.
TEST_F(RingTest, Benzene) {
    const std::vector<long> c = Atoms(6, kC);
    Ring(c, {1.40});
    for (long atom : c) Hydrogens(atom, 1);
    Compute();
    // Uniform bonds 1.40: the measures come to about 0.011 and 0.470, the
    // second decides, index about 637.65.
    ExpectColumns({{20, 1},    {358, 100.0 / 6}, {183, 1}, {185, 0}, {433, 1}, {309, 0},
                   {186, 0},   {189, 1},         {193, 0}, {194, 0}, {199, 1}, {195, 1},
                   {196, 6},   {54, 0},          {184, 6}, {232, 1}, {233, 1}, {198, 6},
                   {236, 100}, {201, 0},         {200, 0}, {234, 0}});
    EXPECT_NEAR(Value(197), 637.65, 0.005);
    EXPECT_DOUBLE_EQ(Value(202), Value(197));

    // Pruning strips the hydrogens and keeps the ring with its degrees.
    const Table2<double>& m = run_->Molecule.BondIndexMatrix;
    for (long k = 0; k < 6; ++k) {
        EXPECT_EQ(m(c[k], kBondIndexPrunedDegree), 2);
        EXPECT_EQ(m(c[k], c[(k + 1) % 6]), 1.40);
        EXPECT_EQ(m(c[k], 7 + k), 0.0);
        EXPECT_EQ(m(7 + k, c[k]), 0.0);
        EXPECT_EQ(m(7 + k, kBondIndexPrunedDegree), 0);
    }
}

// Naphthalene: the two six-membered rings and the ten-membered perimeter.
TEST_F(RingTest, NaphthaleneHasThreeRingsSmallestFirst) {
    const std::vector<long> c = Atoms(10, kC);
    // Perimeter 1-2-...-10, fused by 1-6.
    Ring(c, {1.45, 1.35});
    Bond(c[0], c[5], 1.30);
    for (long k : {1, 2, 3, 4, 6, 7, 8, 9}) Hydrogens(c[static_cast<std::size_t>(k)], 1);
    Compute();
    ExpectColumns({{20, 2},
                   {183, 3},
                   {185, 1},
                   {433, 2.0 / 3},
                   {309, 1},
                   {189, 2},
                   {193, 1},
                   {194, 0},
                   {199, 1},
                   {184, 10},
                   {198, 11},
                   {195, 3},
                   {196, 10},
                   {201, 0},
                   {200, 0}});
}

// Decalin with every ring bond weak: only the first mu = 2 rings after
// ordering, the two six-membered ones with 6 weak bonds each, count.  The
// search meets the ten-membered perimeter second, so without the ordering
// its 10 weak bonds would count instead of the second six-membered ring's.
TEST_F(RingTest, WeakBondsCountInTheSmallestRingsOnly) {
    const std::vector<long> c = Atoms(10, kC);
    Ring(c, {0.99});
    Bond(c[0], c[5], 0.98);
    for (long k = 0; k < 10; ++k)
        Hydrogens(c[static_cast<std::size_t>(k)], k == 0 || k == 5 ? 1 : 2);
    Compute();
    // Every C-C bond is a listed single bond, and every one is a ring bond.
    ExpectColumns({{20, 2},
                   {183, 3},
                   {195, 0},
                   {197, 0},
                   {202, 1000},
                   {201, 2 * 6 - 8},
                   {200, 4},
                   {234, 100.0 * 4 / 11}});
}

// A weak bond lies strictly below 1.051.  Cyclohexane with five ring bonds
// of 0.99 and a sixth of b: the ring is the first of mu = 1, so its weak
// bonds beyond four make column 201 (weak - 4), and with no rotatable bond
// column 200 equals it.
TEST_F(RingTest, AWeakRingBondLiesStrictlyBelow1051) {
    struct Case {
        double b;
        double excess;
    };
    for (const Case& c : {Case{1.0509, 2}, Case{1.051, 1}, Case{1.0511, 1}}) {
        SCOPED_TRACE(c.b);
        SetUp();
        const std::vector<long> ring = Atoms(6, kC);
        Ring(ring, {0.99, 0.99, 0.99, 0.99, 0.99, c.b});
        for (long atom : ring) Hydrogens(atom, 2);
        Compute();
        ExpectColumns({{20, 1}, {183, 1}, {201, c.excess}, {200, c.excess}});
    }
}

// The two measures are scaled to 1 for a ring whose bonds all lie 0.39 from
// 1.44059: such a ring has c within 0.000001 of 1 and an index within 0.001
// of 0.  With all bonds on one side the cube root of the mean decides; with
// the sides alternating the mean is 0 and the mean square decides.  At 0.30
// the mean square is 0.5917 and the cube root 0.9163, so the index is
// 1000 (1 - c^2) / (1 + c^2) = 87.233 or 481.341.
TEST_F(RingTest, AromaticityMeasuresAreOneAtABondDeviationOf039) {
    struct Case {
        double deviation;
        bool alternating;
        double index;
    };
    for (const Case& c : {Case{0.39, false, 0.0}, Case{0.39, true, 0.0}, Case{0.30, false, 87.233},
                          Case{0.30, true, 481.341}}) {
        SCOPED_TRACE(::testing::Message() << c.deviation << (c.alternating ? " alternating" : ""));
        SetUp();
        const std::vector<long> ring = Atoms(6, kC);
        const double above = 1.44059 + c.deviation;
        Ring(ring, {c.alternating ? 1.44059 - c.deviation : above, above});
        for (long atom : ring) Hydrogens(atom, 1);
        Compute();
        EXPECT_NEAR(Value(197), c.index, 0.001);
    }
}

TEST_F(RingTest, CyclohexaneIsSaturated) {
    const std::vector<long> c = Atoms(6, kC);
    Ring(c, {1.00});
    for (long atom : c) Hydrogens(atom, 2);
    Compute();
    // Uniform 1.00: about 1.276 and 1.041, the smaller decides, index about
    // -40.63, not aromatic; six weak bonds in the only ring give 2.
    ExpectColumns({{20, 1},
                   {183, 1},
                   {189, 1},
                   {195, 0},
                   {196, 0},
                   {197, 0},
                   {202, 1000},
                   {184, 6},
                   {198, 6},
                   {201, 2},
                   {200, 2},
                   {234, 100.0 * 2 / 6}});
}

// Butyronitrile, CH3-CH2-CH2-C#N: no ring, mu = 0.
TEST_F(RingTest, AcyclicChainWithNitrile) {
    const std::vector<long> c = Atoms(4, kC);
    const long n = Atom(kN);
    Bond(c[0], c[1], 0.99);
    Bond(c[1], c[2], 0.98);
    Bond(c[2], c[3], 0.97);
    Bond(c[3], n, 2.9);
    Hydrogens(c[0], 3);
    Hydrogens(c[1], 2);
    Hydrogens(c[2], 2);
    Compute();
    // The single bond to the nitrile carbon never rotates; the other two do.
    ExpectColumns({{20, 0},     {358, 0}, {183, 0}, {185, 0}, {433, 0},        {309, 0},
                   {186, 0},    {189, 0}, {194, 0}, {199, 0}, {195, 0},        {197, 0},
                   {202, 1000}, {201, 0}, {184, 0}, {196, 0}, {54, 0},         {198, 0},
                   {232, 0},    {233, 0}, {236, 0}, {200, 2}, {234, 200.0 / 4}});
    const Table2<long>& list = run_->Molecule.SingleBondList;
    int marked = 0;
    for (long s = 1; s <= 100; ++s) {
        const long x = list(s, kSingleBondFirstAtom), y = list(s, kSingleBondSecondAtom);
        if (x == 0) continue;
        const long flag = list(s, kSingleBondTripleNeighbour);
        EXPECT_EQ(flag, x == c[3] || y == c[3] ? 1 : 0) << x << "-" << y;
        marked += static_cast<int>(flag);
    }
    EXPECT_EQ(marked, 1);
    // Pruning leaves no bond above 0.7 at all, and only the C-H pairs'
    // 0.95 cells of the hydrogens were above it.
    const Table2<double>& m = run_->Molecule.BondIndexMatrix;
    for (long i = 1; i <= run_->AtomCount; ++i) {
        EXPECT_EQ(m(i, kBondIndexPrunedDegree), 0);
        for (long j = 1; j <= run_->AtomCount; ++j) EXPECT_LE(m(i, j), 0.7);
    }
}

// Spiro[4.5]decane with the spiro atom first: the seed has four ring
// bonds and follows only three of them, which still reaches both rings.
TEST_F(RingTest, SpiroCompound) {
    const long spiro = Atom(kC);
    std::vector<long> five = {spiro};
    for (long atom : Atoms(4, kC)) five.push_back(atom);
    std::vector<long> six = {spiro};
    for (long atom : Atoms(5, kC)) six.push_back(atom);
    Ring(five, {0.99});
    Ring(six, {0.99});
    for (std::size_t k = 1; k < 5; ++k) Hydrogens(five[k], 2);
    for (std::size_t k = 1; k < 6; ++k) Hydrogens(six[k], 2);
    Compute();
    ExpectColumns({{20, 2},
                   {183, 2},
                   {185, 0},
                   {433, 1},
                   {309, 0},
                   {188, 1},
                   {189, 1},
                   {184, 10},
                   {198, 11},
                   {201, (5 + 6) - 8},
                   {200, 3}});
}

// A hexavalent sulphur in three three-membered rings: of its six ring
// bonds only the three lowest-numbered are followed, and the ring that
// needs the other two is not found.
TEST_F(RingTest, OnlyThreeContinuationsPerStep) {
    const long s = Atom(kS);
    const std::vector<long> c = Atoms(6, kC);
    for (std::size_t k = 0; k < 6; k += 2) Ring({s, c[k], c[k + 1]}, {1.0});
    Compute();
    ExpectColumns({{20, 3}, {183, 2}, {185, -1}, {186, 2}, {184, 5}, {198, 6}});
}

// A salt in three pieces: cyclopropane, benzene and a chloride ion.  The
// rings of every piece are found and mu counts both.
TEST_F(RingTest, SaltInSeveralPieces) {
    const std::vector<long> benzene = Atoms(6, kC);
    Ring(benzene, {1.40});
    for (long atom : benzene) Hydrogens(atom, 1);
    const std::vector<long> propane = Atoms(3, kC);
    Ring(propane, {0.99});
    for (long atom : propane) Hydrogens(atom, 2);
    Atom(kCl);
    Compute();
    ExpectColumns({{20, 2},
                   {183, 2},
                   {185, 0},
                   {433, 1},
                   {309, 0},
                   {186, 1},
                   {189, 1},
                   {195, 1},
                   {196, 6},
                   {184, 9},
                   {198, 9},
                   {199, 0},
                   {200, 0}});
}

TEST_F(RingTest, IonPairWithoutRings) {
    // Ammonium chloride: 4 bonds over 6 atoms in two pieces.
    const long n = Atom(kN);
    Hydrogens(n, 4);
    Atom(kCl);
    Compute();
    ExpectColumns({{20, 0}, {183, 0}, {358, 0}, {202, 1000}});
    // No heavy bond: the shares over HeavyBondCount are left empty.
    EXPECT_TRUE(Column(236).IsEmpty());
    EXPECT_TRUE(Column(234).IsEmpty());
}

TEST_F(RingTest, NoHeavyAtomsLeavesTheHeavyAtomSharesEmpty) {
    Bond(Atom(kH), Atom(kH), 0.95);
    Compute();
    for (long column : {358L, 232L, 233L, 234L, 236L})
        EXPECT_TRUE(Column(column).IsEmpty()) << column;
    // H-H is no bond-order pair, so BondCount is 0, but it is a bond of the
    // graph the ring search walks: 1 - 2 + 1.
    EXPECT_EQ(run_->Molecule.Bonds.BondCount, 0);
    EXPECT_EQ(Value(20), 0);
    EXPECT_FALSE(Column(20).IsEmpty());
}

// Bonds that BondCount leaves out, hydrogen with hydrogen and indices above
// 3.4, still join atoms in the graph the search walks, so they count in the
// cyclomatic number and its gate like every other bond.
TEST_F(RingTest, TheCyclomaticNumberCountsTheGraphTheSearchWalks) {
    struct Case {
        const char* what;
        double mass, index;
    };
    const Case cases[] = {{"a ring of six hydrogens", kH, 0.96},
                          {"a ring of six carbons bonded above 3.4", kC, 3.6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Ring(Atoms(6, c.mass), {c.index});
        Compute();
        EXPECT_EQ(run_->Molecule.Bonds.BondCount, 0);
        ExpectColumns({{20, 1}, {183, 1}, {185, 0}, {433, 1}, {188, 0}, {189, 1}, {184, 6}});
    }
}

// Forty carbons joined pairwise by indices of 3.6: BondCount 0 would give
// 0 - 40 + 1 = -39; the graph has 40 * 39 / 2 = 780 bonds, so mu is
// 780 - 40 + 1 = 741 and the gate stops the procedure.
TEST_F(RingTest, ACompleteGraphAboveTheLargestBondClassIsGated) {
    const std::vector<long> c = Atoms(40, kC);
    for (std::size_t a = 0; a < c.size(); ++a)
        for (std::size_t b = a + 1; b < c.size(); ++b) Bond(c[a], c[b], 3.6);
    Compute();
    EXPECT_EQ(run_->Molecule.Bonds.BondCount, 0);
    EXPECT_EQ(Value(20), 741);
    EXPECT_DOUBLE_EQ(Value(358), 100.0 * 741 / 40);
    ExpectOnlyTheGateColumns();
}

// A search that spends its step bound ends there with the rings found so
// far: every bound gives a complete row, and the rings found only grow with
// the bound until all three of naphthalene are there.
TEST_F(RingTest, ASearchThatSpendsItsStepBoundKeepsTheRingsFound) {
    const std::vector<long> c = Atoms(10, kC);
    Ring(c, {1.45, 1.35});
    Bond(c[0], c[5], 1.30);
    DeriveBondInputs(*run_);
    const Table2<double> matrix = run_->Molecule.BondIndexMatrix;

    double found = 0;
    std::uint64_t bound = 0;
    for (; found < 3 && bound < 1000; ++bound) {
        SCOPED_TRACE(bound);
        run_->Molecule.BondIndexMatrix = matrix;
        ClearWholeMoleculeColumns(*run_);
        ComputeRingDescriptors(*run_, bound);
        for (long column : kRingColumns) ASSERT_FALSE(Column(column).IsEmpty()) << column;
        EXPECT_EQ(Value(20), 2);
        EXPECT_GE(Value(183), found);
        found = Value(183);
        EXPECT_EQ(Value(185), found - 2);
        if (bound == 0) {
            EXPECT_EQ(found, 0);
            EXPECT_EQ(Value(184), 0);
            EXPECT_EQ(Value(433), 0);
        }
    }
    EXPECT_EQ(found, 3);
    EXPECT_LT(bound, 1000u);
}

// A ladder of eight squares (mu = 8) with a nitrile: only the cyclomatic
// number is written, and neither the matrix nor the single-bond list is
// touched.
TEST_F(RingTest, CyclomaticNumberAboveSevenSkipsEverything) {
    const std::vector<long> top = Atoms(9, kC);
    const std::vector<long> bottom = Atoms(9, kC);
    for (std::size_t k = 0; k < 9; ++k) {
        Bond(top[k], bottom[k], 1.0);
        if (k + 1 < 9) {
            Bond(top[k], top[k + 1], 1.0);
            Bond(bottom[k], bottom[k + 1], 1.0);
        }
    }
    const long nitrile = Atom(kC);
    Bond(top[0], nitrile, 0.98);
    Bond(nitrile, Atom(kN), 2.9);
    DeriveBondInputs(*run_);
    const Table2<double> matrix = run_->Molecule.BondIndexMatrix;
    const Table2<long> list = run_->Molecule.SingleBondList;
    ComputeRingDescriptors(*run_);

    EXPECT_EQ(Value(20), 8);
    EXPECT_DOUBLE_EQ(Value(358), 800.0 / 20);
    ExpectOnlyTheGateColumns();
    for (long i = 0; i <= 150; ++i)
        for (long j = 0; j <= 151; ++j)
            ASSERT_EQ(run_->Molecule.BondIndexMatrix(i, j), matrix(i, j)) << i << "," << j;
    for (long s = 1; s <= 100; ++s)
        EXPECT_EQ(run_->Molecule.SingleBondList(s, kSingleBondTripleNeighbour),
                  list(s, kSingleBondTripleNeighbour));
}

// A torus of 8 x 8 atoms, each bonded to its four neighbours by indices
// above 3.4, which the bond count leaves out: the paths through such a
// graph run into the billions, but its 128 bonds give mu = 128 - 64 + 1 =
// 65, and the gate keeps the search from it.
TEST_F(RingTest, ARunawayGraphNeverReachesTheSearch) {
    const std::vector<long> c = Atoms(64, kC);
    auto at = [&](int row, int column) {
        return c[static_cast<std::size_t>((row % 8) * 8 + column % 8)];
    };
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column) {
            Bond(at(row, column), at(row, column + 1), 3.5);
            Bond(at(row, column), at(row + 1, column), 3.5);
        }
    Compute();
    EXPECT_EQ(run_->Molecule.Bonds.BondCount, 0);
    EXPECT_EQ(Value(20), 65);
    ExpectOnlyTheGateColumns();
}

// Two single bonds in a row turn an otherwise aromatic ring non-aromatic,
// except the two that meet at the ring's first atom (the seed, atom 1,
// whose path starts along its lower-numbered neighbour).
TEST_F(RingTest, TwoSingleBondsInARow) {
    const std::vector<long> c = Atoms(6, kC);
    // Bonds 1-2 and 2-3 single: index about 405.58 before the test.
    Ring(c, {1.0, 1.0, 1.5, 1.5, 1.5, 1.5});
    Compute();
    EXPECT_EQ(Value(195), 0);
    EXPECT_EQ(Value(202), 1000);
}

TEST_F(RingTest, SingleBondsMeetingAtTheFirstAtomAreNotAPair) {
    const std::vector<long> c = Atoms(6, kC);
    // Bonds 6-1 and 1-2 single: index about 552.61, kept.
    Ring(c, {1.0, 1.6, 1.6, 1.6, 1.6, 1.0});
    Compute();
    EXPECT_EQ(Value(195), 1);
    EXPECT_NEAR(Value(197), 552.61, 0.005);
}

// Twenty carbons with a weak contact between every two: 190 listed single
// bonds, more than the list's first 100 rows, none in a ring (no bond above
// 0.7), none next to a triple bond: every one rotates.
TEST_F(RingTest, EveryListedSingleBondCountsBeyondTheFirstHundredRows) {
    const std::vector<long> c = Atoms(20, kC);
    for (std::size_t a = 0; a < c.size(); ++a)
        for (std::size_t b = 0; b < a; ++b) Bond(c[a], c[b], 0.3);
    Compute();
    ASSERT_GT(run_->Molecule.SingleBondList.LastRow(), 100);
    ExpectColumns({{20, 0}, {201, 0}, {200, 190}, {234, 190.0 * 100 / 190}});
}

TEST_F(RingTest, AromaticHeteroAtomsByMass) {
    // Furan-like: four carbons and an oxygen, bonds in the aromatic range.
    std::vector<long> ring = Atoms(4, kC);
    ring.push_back(Atom(kO));
    Ring(ring, {1.40, 1.30, 1.40, 1.20, 1.20});
    Compute();
    ExpectColumns({{195, 1}, {196, 5}, {54, 1}, {188, 1}});
}

// The two measures of a ring, worked out here from its bond indices: a
// scaled mean square and a scaled cube root of the mean of the deviations
// from 1.44059.
std::pair<double, double> Measures(const std::vector<double>& indices) {
    double square = 0.0, plain = 0.0;
    for (double b : indices) {
        square += (1.44059 - b) * (1.44059 - b);
        plain += 1.44059 - b;
    }
    const double n = static_cast<double>(indices.size());
    return {6.57462 * square / n,
            1.36871 * std::pow(std::abs(plain) / n, static_cast<double>(1.0f / 3.0f))};
}

struct AromaticityCase {
    const char* name;
    std::vector<double> indices;
    double a, b, index;  // as the rule table gives them (a, b to 0.001)
};

class RingAromaticity : public ::testing::TestWithParam<AromaticityCase> {};

TEST_P(RingAromaticity, FromBondIndices) {
    const AromaticityCase& c = GetParam();
    const auto [a, b] = Measures(c.indices);
    EXPECT_NEAR(a, c.a, 0.0005);
    EXPECT_NEAR(b, c.b, 0.0005);
    EXPECT_NEAR(RingAromaticityIndex(a, b), c.index, 0.005);
}

INSTANTIATE_TEST_SUITE_P(
    SixMemberedRings, RingAromaticity,
    ::testing::Values(
        // Both below 1, the larger decides.
        AromaticityCase{"Uniform140", {1.4, 1.4, 1.4, 1.4, 1.4, 1.4}, 0.011, 0.470, 637.65},
        AromaticityCase{"Alternating12And17", {1.2, 1.7, 1.2, 1.7, 1.2, 1.7}, 0.411, 0.289, 710.38},
        // Both above 1, the smaller decides.
        AromaticityCase{"Uniform100", {1.0, 1.0, 1.0, 1.0, 1.0, 1.0}, 1.276, 1.041, -40.63},
        // The mean square above 1, the mean below: c = 1 + 0.064/(a/b - 3.55)^4.
        AromaticityCase{
            "Alternating10And19", {1.0, 1.9, 1.0, 1.9, 1.0, 1.9}, 1.332, 0.289, -49.52}),
    [](const ::testing::TestParamInfo<AromaticityCase>& info) { return info.param.name; });

TEST(RingAromaticityIndex, WhereTheRuleTableHasNoRow) {
    auto index = [](double c) { return 1000.0 * (1 - c * c) / (1 + c * c); };
    // Equal measures below 1 and above 1.
    EXPECT_DOUBLE_EQ(RingAromaticityIndex(0.5, 0.5), 600.0);
    EXPECT_DOUBLE_EQ(RingAromaticityIndex(1.2, 1.2), index(1.2));
    // One of them exactly 1.
    EXPECT_DOUBLE_EQ(RingAromaticityIndex(1.0, 0.3), 0.0);
    EXPECT_DOUBLE_EQ(RingAromaticityIndex(0.3, 1.0), 0.0);
    EXPECT_DOUBLE_EQ(RingAromaticityIndex(1.0, 1.5), 0.0);
    EXPECT_DOUBLE_EQ(RingAromaticityIndex(1.5, 1.0), 0.0);
    // b = 0 with a above 1: c = 1.
    EXPECT_DOUBLE_EQ(RingAromaticityIndex(2.0, 0.0), 0.0);
    // a / b exactly 3.55.
    EXPECT_DOUBLE_EQ(RingAromaticityIndex(1.775, 0.5), -1000.0);
    // So close to 3.55 that c overflows: the limit, never a NaN.
    EXPECT_DOUBLE_EQ(RingAromaticityIndex(std::nextafter(1.775, 2.0), 0.5), -1000.0);
    // A plain case of the last row: a / b = 4, c = 1 + 0.064 / 0.45^4.
    EXPECT_NEAR(RingAromaticityIndex(2.0, 0.5), index(1.0 + 0.064 / 0.04100625), 1e-9);
}

// ---- Real outputs ------------------------------------------------------

// The rings of a bond graph, counted independently of the search: every
// simple cycle is a connected 2-regular sum of fundamental cycles of a
// spanning forest.
struct GraphCycles {
    long mu = 0;       // bonds - atoms + pieces
    long cycles = -1;  // simple cycles, when mu is at most 7
    std::vector<long> sizes;
};

GraphCycles CountCycles(int n, const std::vector<std::pair<int, int>>& bonds) {
    std::vector<int> parent(static_cast<std::size_t>(n + 1));
    std::iota(parent.begin(), parent.end(), 0);
    std::function<int(int)> root = [&](int a) {
        return parent[static_cast<std::size_t>(a)] == a
                   ? a
                   : parent[static_cast<std::size_t>(a)] =
                         root(parent[static_cast<std::size_t>(a)]);
    };
    std::vector<std::vector<std::pair<int, int>>> tree(static_cast<std::size_t>(n + 1));
    std::vector<std::size_t> extra;
    for (std::size_t e = 0; e < bonds.size(); ++e) {
        const auto [i, j] = bonds[e];
        if (root(i) == root(j)) {
            extra.push_back(e);
            continue;
        }
        parent[static_cast<std::size_t>(root(i))] = root(j);
        tree[static_cast<std::size_t>(i)].push_back({j, static_cast<int>(e)});
        tree[static_cast<std::size_t>(j)].push_back({i, static_cast<int>(e)});
    }
    long pieces = 0;
    for (int a = 1; a <= n; ++a)
        if (root(a) == a) ++pieces;
    GraphCycles result;
    result.mu = static_cast<long>(bonds.size()) - n + pieces;
    if (result.mu > 7) return result;

    // Tree paths by parent links from a search of every piece.
    std::vector<int> up(static_cast<std::size_t>(n + 1), 0), upEdge(up), depth(up);
    std::vector<char> seen(static_cast<std::size_t>(n + 1), 0);
    for (int s = 1; s <= n; ++s) {
        if (seen[static_cast<std::size_t>(s)]) continue;
        std::vector<int> stack = {s};
        seen[static_cast<std::size_t>(s)] = 1;
        while (!stack.empty()) {
            const int a = stack.back();
            stack.pop_back();
            for (const auto& [b, e] : tree[static_cast<std::size_t>(a)]) {
                if (seen[static_cast<std::size_t>(b)]) continue;
                seen[static_cast<std::size_t>(b)] = 1;
                up[static_cast<std::size_t>(b)] = a;
                upEdge[static_cast<std::size_t>(b)] = e;
                depth[static_cast<std::size_t>(b)] = depth[static_cast<std::size_t>(a)] + 1;
                stack.push_back(b);
            }
        }
    }
    std::vector<std::vector<char>> basis;
    for (std::size_t e : extra) {
        std::vector<char> cycle(bonds.size(), 0);
        cycle[e] = 1;
        int a = bonds[e].first, b = bonds[e].second;
        while (a != b) {
            int& deeper =
                depth[static_cast<std::size_t>(a)] >= depth[static_cast<std::size_t>(b)] ? a : b;
            cycle[static_cast<std::size_t>(upEdge[static_cast<std::size_t>(deeper)])] ^= 1;
            deeper = up[static_cast<std::size_t>(deeper)];
        }
        basis.push_back(cycle);
    }
    result.cycles = 0;
    for (unsigned subset = 1; subset < (1u << basis.size()); ++subset) {
        std::vector<char> sum(bonds.size(), 0);
        for (std::size_t k = 0; k < basis.size(); ++k)
            if (subset & (1u << k))
                for (std::size_t e = 0; e < bonds.size(); ++e) sum[e] ^= basis[k][e];
        // 2-regular ...
        std::vector<int> degree(static_cast<std::size_t>(n + 1), 0);
        std::vector<int> local(static_cast<std::size_t>(n + 1));
        std::iota(local.begin(), local.end(), 0);
        std::function<int(int)> top = [&](int a) {
            return local[static_cast<std::size_t>(a)] == a
                       ? a
                       : local[static_cast<std::size_t>(a)] =
                             top(local[static_cast<std::size_t>(a)]);
        };
        long edges = 0;
        for (std::size_t e = 0; e < bonds.size(); ++e) {
            if (!sum[e]) continue;
            ++edges;
            ++degree[static_cast<std::size_t>(bonds[e].first)];
            ++degree[static_cast<std::size_t>(bonds[e].second)];
            local[static_cast<std::size_t>(top(bonds[e].first))] = top(bonds[e].second);
        }
        bool regular = true;
        std::vector<int> tops;
        for (int a = 1; a <= n; ++a) {
            const int d = degree[static_cast<std::size_t>(a)];
            if (d == 0) continue;
            if (d != 2) regular = false;
            tops.push_back(top(a));
        }
        // ... and connected.
        const bool connected =
            std::all_of(tops.begin(), tops.end(), [&](int t) { return t == tops.front(); });
        if (regular && connected) {
            ++result.cycles;
            result.sizes.push_back(edges);
        }
    }
    std::sort(result.sizes.begin(), result.sizes.end());
    return result;
}

// Real outputs: the atoms as the second pass reads them; the bond indices,
// counts and single-bond list from the test's own reading of the output's
// bond-order block, or (WholeProcedure) as the program's own bond-order
// reading gives them.
class RealRings : public ::testing::Test {
protected:
    void SetUp() override {
        run_ = MakeRun(dir_.Path());
        run_->CalibrationCount = 1;
        testing::DimensionMoleculeTables(*run_);
        run_->MoleculeIndex = 1;
    }

    // The molecule through the whole per-molecule procedure; the cycles of
    // the bond graph from the test's own reading of the output.
    GraphCycles WholeProcedure(const std::string& name) {
        return WholeProcedure(std::filesystem::path(TALMIRO_EXAMPLES_DIR) / "esol" /
                              (name + ".out"));
    }
    GraphCycles WholeProcedure(const std::filesystem::path& source) {
        const std::string name = source.stem().string();
        std::filesystem::copy_file(source, dir_ / (name + ".out"),
                                   std::filesystem::copy_options::overwrite_existing);
        run_->CurrentMoleculeName = name;
        ClearWholeMoleculeColumns(*run_);
        ComputeMoleculeDescriptors(*run_);
        EXPECT_EQ(run_->StopFlag, 0) << name;
        std::vector<std::pair<int, int>> bonds;
        for (const auto& [pair, value] : testing::ParseOutput(source).bondOrders)
            if (value > 0.7) bonds.push_back(pair);
        return CountCycles(static_cast<int>(run_->AtomCount), bonds);
    }

    GraphCycles Compute(const std::string& name) {
        const std::filesystem::path source =
            std::filesystem::path(TALMIRO_EXAMPLES_DIR) / "esol" / (name + ".out");
        std::filesystem::copy_file(source, dir_ / (name + ".out"),
                                   std::filesystem::copy_options::overwrite_existing);
        run_->CurrentMoleculeName = name;
        ComputeMoleculeDescriptors(*run_);
        EXPECT_EQ(run_->StopFlag, 0) << name;
        const testing::ParsedOutput parsed = testing::ParseOutput(source);
        Table2<double>& matrix = run_->Molecule.BondIndexMatrix;
        matrix.Fill(1, 150, 1, 151, 0.0);
        std::vector<std::pair<int, int>> bonds;
        for (const auto& [pair, value] : parsed.bondOrders) {
            if (value < 0.24) continue;
            matrix(pair.first, pair.second) = value;
            matrix(pair.second, pair.first) = value;
            if (value > 0.7) bonds.push_back(pair);
        }
        DeriveBondInputs(*run_);
        const long heavy = std::count_if(parsed.symbols.begin(), parsed.symbols.end(),
                                         [](const std::string& s) { return s != "H"; });
        EXPECT_EQ(run_->Molecule.Composition.HeavyAtomCount, heavy) << name;
        ClearWholeMoleculeColumns(*run_);
        ComputeRingDescriptors(*run_);
        return CountCycles(static_cast<int>(run_->AtomCount), bonds);
    }
    double Value(long c) const { return run_->DescriptorTable(1, c).Number(); }
    bool Empty(long c) const { return run_->DescriptorTable(1, c).IsEmpty(); }
    std::vector<double> Histogram() const {
        std::vector<double> h;
        for (long c = 186; c <= 194; ++c) h.push_back(Value(c));
        return h;
    }

    TempDir dir_;
    std::unique_ptr<talmiro::Run> run_;
};

// Read off the structures by hand.
TEST_F(RealRings, KnownStructures) {
    Compute("Benzene");
    EXPECT_EQ(Value(183), 1);
    EXPECT_EQ(Value(195), 1);
    EXPECT_EQ(Value(196), 6);
    EXPECT_EQ(Value(54), 0);

    for (const char* name : {"Isoquinoline", "1_2_3_4-Tetrahydronapthalene"}) {
        Compute(name);
        EXPECT_EQ(Value(20), 2) << name;
        EXPECT_EQ(Value(183), 3) << name;
        EXPECT_EQ(Histogram(), (std::vector<double>{0, 0, 0, 2, 0, 0, 0, 1, 0})) << name;
    }
    Compute("Isoquinoline");
    EXPECT_EQ(Value(196), 10);
    EXPECT_EQ(Value(54), 1);  // the nitrogen

    Compute("Indole");
    EXPECT_EQ(Value(183), 3);
    EXPECT_EQ(Histogram(), (std::vector<double>{0, 0, 1, 1, 0, 0, 1, 0, 0}));

    Compute("Pyrene");
    EXPECT_EQ(Value(20), 4);
    EXPECT_EQ(Value(183), 14);

    Compute("Coronene");
    EXPECT_EQ(Value(20), 7);
    EXPECT_EQ(Value(183), 94);
    EXPECT_DOUBLE_EQ(Value(309), (94.0 - 7) / (128 - 7 - 1));

    Compute("Cyclooctane");
    EXPECT_EQ(Value(183), 1);
    EXPECT_EQ(Value(191), 1);
    EXPECT_EQ(Value(195), 0);
    EXPECT_EQ(Value(202), 1000);

    Compute("Furane");
    EXPECT_EQ(Value(196), 5);
    EXPECT_EQ(Value(54), 1);

    Compute("1-Propanol");
    EXPECT_EQ(Value(20), 0);
    EXPECT_EQ(Value(183), 0);
    EXPECT_EQ(Value(184), 0);
}

// Every real output, the examples' and the fixtures' with the two whose last
// atom is the hydrogen of the atom six before it: the graph the search walks
// holds exactly the pairs that BondCount counts, the cyclomatic number is
// that of the graph of the printed indices above 0.7, and under the gate
// the rings found are its cycles.
TEST_F(RealRings, EveryRealOutputsSearchGraphHoldsTheCountedBonds) {
    const std::filesystem::path examples = TALMIRO_EXAMPLES_DIR;
    const std::filesystem::path fixtures = TALMIRO_FIXTURES_DIR;
    int outputs = 0;
    for (const std::filesystem::path& folder :
         {examples / "esol", examples / "esol-aligned", fixtures / "legacy-pm6",
          fixtures / "legacy-am1", fixtures / "legacy-pm3"}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() != ".out") continue;
            SCOPED_TRACE(entry.path().string());
            const GraphCycles expected = WholeProcedure(entry.path());
            ++outputs;
            long printedBonds = 0;
            for (const auto& [pair, value] : testing::ParseOutput(entry.path()).bondOrders)
                if (value > 0.7) ++printedBonds;
            EXPECT_EQ(Value(18), static_cast<double>(printedBonds));
            EXPECT_EQ(Value(20), expected.mu);
            EXPECT_GE(Value(20), 0);
            if (expected.mu <= 7) {
                EXPECT_EQ(Value(183), expected.cycles);
            }
        }
    }
    EXPECT_EQ(outputs, 120 + 40 + 6 + 2 + 2);
}

class RealRingsEveryExample : public RealRings, public ::testing::WithParamInterface<bool> {};

TEST_P(RealRingsEveryExample, AgainstItsCycles) {
    const bool wholeProcedure = GetParam();
    const std::filesystem::path examples = std::filesystem::path(TALMIRO_EXAMPLES_DIR) / "esol";
    int molecules = 0;
    for (const auto& entry : std::filesystem::directory_iterator(examples)) {
        if (entry.path().extension() != ".out") continue;
        const std::string name = entry.path().stem().string();
        const GraphCycles expected = wholeProcedure ? WholeProcedure(name) : Compute(name);
        ++molecules;
        EXPECT_EQ(Value(20), expected.mu) << name;
        if (expected.mu > 7) {
            EXPECT_TRUE(Empty(183)) << name;
            continue;
        }
        EXPECT_EQ(Value(183), expected.cycles) << name;
        std::vector<double> histogram(9, 0);
        for (long size : expected.sizes)
            ++histogram[static_cast<std::size_t>(std::min<long>(size, 11) - 3)];
        EXPECT_EQ(Histogram(), histogram) << name;
    }
    EXPECT_EQ(molecules, 120);
}

INSTANTIATE_TEST_SUITE_P(TestParseAndWholeProcedure, RealRingsEveryExample, ::testing::Bool());

}  // namespace
}  // namespace talmiro
