#include "topology/type_counts.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/element_parameters.h"
#include "common/run_state.h"
#include "mopac/molecule_descriptors.h"
#include "support/output_parse.h"
#include "support/run_tables.h"
#include "support/test_files.h"
#include "support/type_code_list.h"
#include "topology/type_element_letters.h"

namespace talmiro {
namespace {

using testing::MakeRun;
using testing::TempDir;

TEST(TypeCodes, TheListInNumberOrder) {
    int k = 0;
    for (const std::string& code : testing::TypeCodeList()) {
        ++k;
        ASSERT_LE(k, kTypeCodeCount);
        EXPECT_EQ(TypeCode(k), code) << "type " << k;
        EXPECT_EQ(TypeNumberOf(code), k);
    }
    EXPECT_EQ(k, kTypeCodeCount);
    // A bond names its elements in one order only, so no pair can get two types.
    for (int t = 30; t <= 110; ++t) {
        const std::string code(TypeCode(t));
        const std::string reversed{code[2], code[1], code[0]};
        if (reversed != code) {
            EXPECT_EQ(TypeNumberOf(reversed), 0) << code;
        }
    }
}

// The element windows of the type table, on the atomic mass, against the
// mass-window recognition the counting uses: over every mass the element
// table can write (and the default 100) both decide alike.
TEST(TypeCodes, ElementLettersDecideAsTheTypeWindows) {
    struct Window {
        char letter;
        double low, high;
    };
    const std::vector<Window> windows = {
        {'H', 0.96, 1.06},   {'B', 10.76, 10.86}, {'C', 11.96, 12.06}, {'N', 13.96, 14.06},
        {'O', 15.95, 16.05}, {'F', 18.96, 19.06}, {'X', 28.04, 28.14}, {'P', 30.91, 31.03},
        {'S', 32.01, 32.12}, {'L', 34.96, 36.01}, {'R', 79.84, 79.96}, {'I', 126.85, 126.96}};
    std::vector<double> masses = {kDefaultElementMass};
    for (const ElementParameters& e : ElementParameterTable) masses.push_back(e.Mass);
    for (double m : masses) {
        char expected = '\0';
        for (const Window& w : windows)
            if (m > w.low && m < w.high) expected = w.letter;
        EXPECT_EQ(TypeElementLetter(ElementByMass(m)), expected) << m;
    }
}

struct KindCase {
    double index;
    double limit1;
    float limit3;
    char kind;
};

class BondKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(BondKinds, LandWhereTheBoundsPutThem) {
    const KindCase& c = GetParam();
    EXPECT_EQ(BondKind(c.index, c.limit1, c.limit3), c.kind) << c.index;
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, BondKinds,
    ::testing::Values(KindCase{0.7, 1.017, 1.817f, '\0'}, KindCase{0.7001, 1.017, 1.817f, 's'},
                      KindCase{1.017, 1.017, 1.817f, '\0'}, KindCase{1.0171, 1.017, 1.817f, 'a'},
                      // 1.817 lies below the single-precision limit 1.8170000314712524.
                      KindCase{1.817, 1.017, 1.817f, 'a'},
                      KindCase{static_cast<double>(1.817f), 1.017, 1.817f, '\0'},
                      KindCase{1.8171, 1.017, 1.817f, 'd'}, KindCase{1.824, 1.024, 1.824f, 'a'},
                      KindCase{1.0506, 1.0506, 1.8306f, '\0'},
                      KindCase{1.8306, 1.0506, 1.8306f, 'a'},
                      KindCase{1.8307, 1.0506, 1.8306f, 'd'}, KindCase{2.5, 1.017, 1.817f, '\0'},
                      KindCase{2.5001, 1.017, 1.817f, 't'}, KindCase{0.5, 1.017, 1.817f, '\0'}));

TEST(BondIndexEntropyClasses, LowerBoundsInclusive) {
    EXPECT_EQ(BondIndexEntropyClass(0.2401), 1);
    EXPECT_EQ(BondIndexEntropyClass(0.6999), 1);
    EXPECT_EQ(BondIndexEntropyClass(0.7), 2);
    EXPECT_EQ(BondIndexEntropyClass(0.93), 3);
    EXPECT_EQ(BondIndexEntropyClass(1.051), 4);
    EXPECT_EQ(BondIndexEntropyClass(1.851), 5);
    EXPECT_EQ(BondIndexEntropyClass(2.5), 6);
    EXPECT_EQ(BondIndexEntropyClass(3.2), 6);
}

// A hand-built molecule: atoms by mass and charge, bonds by index, under
// AM1 limits unless a test sets others.
class TypeCountTest : public ::testing::Test {
protected:
    void SetUp() override {
        run_ = MakeRun(dir_.Path());
        run_->TypeCounts.Dimension(2, 112);
        run_->TypeCounts.Fill(1, 2, 1, 112, Cell(0));
        run_->BondIndexClassCounts.Dimension(2, 6);
        run_->BondIndexClassCounts.Fill(1, 2, 1, 6, Cell(0));
        run_->MoleculeIndex = 1;
        run_->BondIndexLimit1 = 1.017;
        run_->BondIndexLimit3 = 1.817f;
    }
    long Atom(double mass, double charge = 0.0) {
        const long k = ++run_->AtomCount;
        run_->Molecule.AtomTable(k, kAtomMass) = mass;
        run_->Molecule.AtomTable(k, kAtomCharge) = charge;
        return k;
    }
    void Bond(long i, long j, double index) {
        run_->Molecule.BondIndexMatrix(i, j) = index;
        run_->Molecule.BondIndexMatrix(j, i) = index;
    }
    double Count(const char* code) const {
        return run_->TypeCounts(1, TypeNumberOf(code)).Number();
    }
    double TotalCount() const {
        double total = 0;
        for (long k = 1; k <= 112; ++k) total += run_->TypeCounts(1, k).Number();
        return total;
    }
    double Entropy() const { return run_->DescriptorTable(1, 437).Number(); }
    double ClassCount(long c) const { return run_->BondIndexClassCounts(1, c).Number(); }

    TempDir dir_;
    std::unique_ptr<talmiro::Run> run_;
};

TEST_F(TypeCountTest, AromaticRingOfCarbonsWithHydrogens) {
    std::vector<long> carbons, hydrogens;
    for (int k = 0; k < 6; ++k) carbons.push_back(Atom(12.01, -0.1));
    for (int k = 0; k < 6; ++k) hydrogens.push_back(Atom(1.01, 0.1));
    for (int k = 0; k < 6; ++k) {
        Bond(carbons[k], carbons[(k + 1) % 6], 1.40);
        Bond(carbons[k], hydrogens[k], 0.95);
    }
    CountAtomAndBondTypes(*run_);
    EXPECT_EQ(Count("sCa"), 6);
    EXPECT_EQ(Count("sHs"), 6);
    EXPECT_EQ(Count("CaC"), 6);
    EXPECT_EQ(Count("HsC"), 6);
    EXPECT_EQ(TotalCount(), 24);
    // Six heavy pairs, all in class 4 (C-H pairs are not heavy).
    EXPECT_EQ(ClassCount(4), 6);
    EXPECT_EQ(Entropy(), 0.0);
}

TEST_F(TypeCountTest, AtomTypesFromWeakestAndStrongestBonds) {
    // A carbon with 0.95, 1.40, 1.40 (AM1): weakest single, strongest aromatic.
    long c = Atom(12.01);
    Bond(c, Atom(12.01), 0.95);
    Bond(c, Atom(12.01), 1.40);
    Bond(c, Atom(12.01), 1.40);
    // 0.96 and 2.9: single and triple.
    long c2 = Atom(12.01);
    Bond(c2, Atom(1.01), 0.96);
    Bond(c2, Atom(14.01), 2.9);
    // 1.9 and 1.9: double, double.
    long c3 = Atom(12.01);
    Bond(c3, Atom(16.00), 1.9);
    Bond(c3, Atom(16.00), 1.9);
    CountAtomTypes(*run_);
    EXPECT_EQ(Count("sCa"), 1);
    EXPECT_EQ(Count("sCt"), 1);
    EXPECT_EQ(Count("dCd"), 1);
    // The carbonyl oxygens (only a double bond) and the triply bonded
    // nitrogen have no type; of the first carbon's partners one has a single
    // bond only, two an aromatic one only.
    EXPECT_EQ(Count("sCs"), 1);
    EXPECT_EQ(Count("aCa"), 2);
    EXPECT_EQ(Count("sHs"), 1);
    EXPECT_EQ(TotalCount(), 7);
}

TEST_F(TypeCountTest, HydrogenTypeByCharge) {
    const long c = Atom(12.01);
    Bond(c, Atom(1.01, 0.34), 0.95);
    Bond(c, Atom(1.01, 0.35), 0.95);
    // A hydrogen bonded to two atoms is still typed by its charge.
    const long h = Atom(1.01, 0.5);
    Bond(h, Atom(16.00), 0.8);
    Bond(h, Atom(16.00), 0.8);
    // An isolated hydrogen adds nothing.
    Atom(1.01, 0.5);
    CountAtomTypes(*run_);
    EXPECT_EQ(Count("sHs"), 1);
    EXPECT_EQ(Count("sAs"), 2);
}

TEST_F(TypeCountTest, HalogensOfPhosphorusAndSulphurTrichlorideAndDichloride) {
    const long p = Atom(30.97);
    for (int k = 0; k < 3; ++k) Bond(p, Atom(35.45), 0.95);
    const long s = Atom(32.07);
    for (int k = 0; k < 2; ++k) Bond(s, Atom(35.45), 0.95);
    CountBondTypes(*run_);
    EXPECT_EQ(Count("PsL"), 3);
    EXPECT_EQ(Count("SsL"), 2);
    EXPECT_EQ(TotalCount(), 5);
}

TEST_F(TypeCountTest, PairsOfOtherElementsGetNoBondType) {
    // Be-O (mass product 144.16) is no C-C bond; Se-C no type; a C-Br
    // aromatic bond no P-P bond.
    Bond(Atom(9.01), Atom(16.00), 0.95);
    Bond(Atom(78.96), Atom(12.01), 0.95);
    Bond(Atom(12.01), Atom(79.90), 1.4);
    CountBondTypes(*run_);
    EXPECT_EQ(TotalCount(), 0);
}

TEST_F(TypeCountTest, AnIndexBetweenStoredAndTypedCountsOnlyInClassOne) {
    const long a = Atom(12.01);
    const long b = Atom(12.01);
    Bond(a, b, 0.5);
    CountAtomAndBondTypes(*run_);
    EXPECT_EQ(ClassCount(1), 1);
    EXPECT_EQ(TotalCount(), 0);
}

// The entropy, in bits, of the heavy pairs' bond-index classes: class
// counts and column 437 of small molecules.  Class bounds 0.24 (exclusive),
// 0.7, 0.93, 1.051, 1.851, 2.5.
TEST_F(TypeCountTest, BondIndexEntropyOfTheHeavyPairs) {
    struct AtomSpec {
        double mass;
        double charge;
    };
    struct BondSpec {
        long i, j;
        double index;
    };
    struct EntropyCase {
        const char* name;
        std::vector<AtomSpec> atoms;
        std::vector<BondSpec> bonds;
        std::array<double, 6> classCounts;
        double entropy;
    };
    const AtomSpec c{12.01, 0.0};
    const EntropyCase cases[] = {
        // Two classes with equal counts give exactly 1 bit.
        {"TwoEqualClasses", {c, c, c, c}, {{1, 2, 1.0}, {3, 4, 1.5}}, {0, 0, 1, 1, 0, 0}, 1.0},
        {"SixEqualClasses",
         std::vector<AtomSpec>(12, c),
         {{1, 2, 0.5}, {3, 4, 0.8}, {5, 6, 1.0}, {7, 8, 1.5}, {9, 10, 2.0}, {11, 12, 2.8}},
         {1, 1, 1, 1, 1, 1},
         std::log2(6.0)},
        // Water has no pair of heavy atoms, and exactly 0.24 between two
        // carbons is not a stored bond: 0, written, not Empty.
        {"NoHeavyPair",
         {{16.00, -0.6}, {1.01, 0.3}, {1.01, 0.3}, c, c},
         {{1, 2, 0.95}, {1, 3, 0.95}, {4, 5, 0.24}},
         {0, 0, 0, 0, 0, 0},
         0.0},
    };
    for (const EntropyCase& e : cases) {
        SCOPED_TRACE(e.name);
        SetUp();
        for (const AtomSpec& atom : e.atoms) Atom(atom.mass, atom.charge);
        for (const BondSpec& bond : e.bonds) Bond(bond.i, bond.j, bond.index);
        ComputeBondIndexEntropy(*run_);
        for (long k = 1; k <= 6; ++k)
            EXPECT_EQ(ClassCount(k), e.classCounts[static_cast<std::size_t>(k - 1)]) << k;
        ASSERT_FALSE(run_->DescriptorTable(1, 437).IsEmpty());
        EXPECT_NEAR(Entropy(), e.entropy, 1e-12);
    }
}

// Real outputs: the atoms as the second pass reads them, the bond indices
// from the test's own reading of the output's bond-order block.
class RealTypeCounts : public ::testing::Test {
protected:
    void SetUp() override {
        run_ = MakeRun(dir_.Path());
        run_->CalibrationCount = 1;
        testing::DimensionMoleculeTables(*run_);
        run_->MoleculeIndex = 1;
    }

    testing::ParsedOutput Count(const std::string& name) {
        const std::filesystem::path source =
            std::filesystem::path(TALMIRO_EXAMPLES_DIR) / "esol" / (name + ".out");
        std::filesystem::copy_file(source, dir_ / (name + ".out"),
                                   std::filesystem::copy_options::overwrite_existing);
        run_->CurrentMoleculeName = name;
        ComputeMoleculeDescriptors(*run_);
        EXPECT_EQ(run_->StopFlag, 0) << name;
        const testing::ParsedOutput parsed = testing::ParseOutput(source);
        run_->Molecule.BondIndexMatrix.Fill(1, kMaxBondedAtoms, 1, kBondIndexPrunedDegree, 0.0);
        for (const auto& [pair, value] : parsed.bondOrders) {
            if (value < 0.24) continue;
            run_->Molecule.BondIndexMatrix(pair.first, pair.second) = value;
            run_->Molecule.BondIndexMatrix(pair.second, pair.first) = value;
        }
        run_->TypeCounts.Fill(1, 1, 1, 112, Cell(0));
        run_->BondIndexClassCounts.Fill(1, 1, 1, 6, Cell(0));
        CountAtomAndBondTypes(*run_);
        return parsed;
    }
    double Type(const char* code) const { return run_->TypeCounts(1, TypeNumberOf(code)).Number(); }

    TempDir dir_;
    std::unique_ptr<talmiro::Run> run_;
};

// Worked out by hand from the bond orders the outputs print.
TEST_F(RealTypeCounts, CountsOfKnownStructures) {
    Count("Benzene");
    EXPECT_EQ(Type("CaC"), 6);
    EXPECT_EQ(Type("HsC"), 6);
    const std::vector<double> classes = {0, 0, 0, 6, 0, 0};
    for (long c = 1; c <= 6; ++c)
        EXPECT_EQ(run_->BondIndexClassCounts(1, c).Number(), classes[c - 1]) << c;
    EXPECT_EQ(run_->DescriptorTable(1, 437).Number(), 0.0);

    Count("Pyrene");
    EXPECT_EQ(Type("CaC"), 19);
    Count("Coronene");
    EXPECT_EQ(Type("CaC"), 30);
    Count("Cyclooctane");
    EXPECT_EQ(Type("CsC"), 8);
    Count("1-Hexyne");
    EXPECT_EQ(Type("CtC"), 1);
    Count("2-Methylpropene");
    EXPECT_EQ(Type("CdC"), 1);
    Count("Trichloroethylene");
    EXPECT_EQ(Type("CdC"), 1);
    EXPECT_EQ(Type("CsL"), 3);
    Count("Acetophenone");
    EXPECT_EQ(Type("CdO"), 1);
}

// Every hydrogen of the examples has one single bond above 0.7, so its
// atom types add up to the formula's hydrogens.
TEST_F(RealTypeCounts, EveryExampleHydrogenIsTyped) {
    const std::filesystem::path examples = std::filesystem::path(TALMIRO_EXAMPLES_DIR) / "esol";
    int molecules = 0;
    for (const auto& entry : std::filesystem::directory_iterator(examples)) {
        if (entry.path().extension() != ".out") continue;
        const testing::ParsedOutput parsed = Count(entry.path().stem().string());
        EXPECT_EQ(Type("sHs") + Type("sAs"), parsed.hydrogenCount) << entry.path().stem();
        ++molecules;
    }
    EXPECT_EQ(molecules, 120);
}

}  // namespace
}  // namespace talmiro
