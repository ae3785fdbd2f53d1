#include "mopac/bond_counts.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "bond_test_support.h"
#include "common/descriptor_cells.h"
#include "common/element_recognition.h"
#include "support/heavy_pair_cases.h"

namespace talmiro {
namespace {

using testing::kAm1Limits;
using testing::kC;
using testing::kH;
using testing::kN;
using testing::kO;
using testing::kP;
using testing::kPm3Limits;
using testing::kPm6Limits;
using testing::kS;
using testing::MethodLimits;

class BondCounts : public testing::BondModelTest {
protected:
    // Atoms 1 and 2 of the given masses; counts one pair of them.
    void Count(double massI, double massJ, double b) {
        SetAtoms({{massI}, {massJ}});
        CountBondPair(*run_, MakePair(1, 2, b));
    }
    // The class counts 1..7 (5 the aromatic count).
    std::array<long, 8> Classes() {
        std::array<long, 8> classes = Bonds().BondClassCount;
        classes[5] = Bonds().AromaticBondCount;
        return classes;
    }
    double Number(long column) const { return Column(column).Number(); }
    bool IsEmpty(long column) const { return Column(column).IsEmpty(); }
};

// Where a bond index on a class boundary lands (classes 1..7; class 4 lies
// inside class 3).  The third limit is compared as the single-precision value
// the first pass holds: 1.8306 in double lies below 1.8306000233.
TEST_F(BondCounts, BondIndicesOnTheClassBoundaries) {
    struct Case {
        const MethodLimits* limits;
        double b;
        std::array<long, 8> classes;
    };
    const Case cases[] = {
        {&kPm6Limits, 0.24, {0, 1, 0, 0, 0, 0, 0, 0}},
        {&kPm6Limits, 0.7, {0, 1, 0, 0, 0, 0, 0, 0}},
        {&kPm6Limits, 0.7000001, {0, 0, 1, 0, 0, 0, 0, 0}},
        {&kPm6Limits, 0.93, {0, 0, 1, 0, 0, 0, 0, 0}},
        {&kPm6Limits, 0.9300001, {0, 0, 0, 1, 0, 0, 0, 0}},
        {&kPm6Limits, 1.009, {0, 0, 0, 1, 0, 0, 0, 0}},
        {&kPm6Limits, 1.0090001, {0, 0, 0, 1, 1, 0, 0, 0}},
        {&kAm1Limits, 1.017, {0, 0, 0, 1, 1, 0, 0, 0}},
        {&kAm1Limits, 1.0170001, {0, 0, 0, 0, 0, 1, 0, 0}},
        {&kPm3Limits, 1.024, {0, 0, 0, 1, 1, 0, 0, 0}},
        {&kPm3Limits, 1.0240001, {0, 0, 0, 0, 0, 1, 0, 0}},
        {&kPm6Limits, 1.0506, {0, 0, 0, 1, 1, 0, 0, 0}},
        {&kPm6Limits, 1.0506001, {0, 0, 0, 0, 0, 1, 0, 0}},
        {&kAm1Limits, 1.817, {0, 0, 0, 0, 0, 1, 0, 0}},
        {&kAm1Limits, 1.81700003, {0, 0, 0, 0, 0, 1, 0, 0}},  // below 1.8170000315
        {&kAm1Limits, 1.81700004, {0, 0, 0, 0, 0, 0, 1, 0}},
        {&kPm3Limits, 1.824, {0, 0, 0, 0, 0, 1, 0, 0}},
        {&kPm3Limits, 1.8240000009, {0, 0, 0, 0, 0, 1, 0, 0}},  // below 1.8240000010
        {&kPm3Limits, 1.824000002, {0, 0, 0, 0, 0, 0, 1, 0}},
        {&kPm6Limits, 1.8306, {0, 0, 0, 0, 0, 1, 0, 0}},
        {&kPm6Limits, 1.83060002, {0, 0, 0, 0, 0, 1, 0, 0}},  // below 1.8306000233
        {&kPm6Limits, 1.83060003, {0, 0, 0, 0, 0, 0, 1, 0}},
        {&kPm6Limits, 2.5, {0, 0, 0, 0, 0, 0, 1, 0}},
        {&kPm6Limits, 2.5000001, {0, 0, 0, 0, 0, 0, 0, 1}},
        {&kPm6Limits, 3.4, {0, 0, 0, 0, 0, 0, 0, 1}},
        {&kPm6Limits, 3.5, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.limits->name << " " << c.b);
        run_->Molecule = MoleculeModel{};
        SetLimits(*c.limits);
        Count(kC, kC, c.b);
        EXPECT_EQ(Classes(), c.classes);
        EXPECT_EQ(Bonds().BondIndexSum, c.b);
        // C-C (144.24) is a heavy pair whatever its class.
        EXPECT_EQ(Bonds().HeavyBondCount, 1);
        EXPECT_EQ(Bonds().HeavyBondIndexSum, c.b);
        EXPECT_EQ(Bonds().MaxHeavyBondIndex, static_cast<float>(c.b));
    }
}

// Score 1000 - 6250 (b - T2)^2 of the aromatic pairs, AM1 limits.
TEST_F(BondCounts, AromaticScores) {
    SetLimits(kAm1Limits);
    const double indices[] = {1.217, 1.417, 1.8};
    for (double b : indices) {
        SetAtoms({{kC}, {kC}});
        CountBondPair(*run_, MakePair(1, 2, b));
    }
    EXPECT_EQ(Bonds().AromaticBondCount, 3);
    // 1.217 -> 750, 1.417 -> 1000, 1.8 -> 1000 - 6250 * 0.383^2 = 83.19375.
    EXPECT_NEAR(Bonds().AromaticScoreMin, 83.19375, 1e-9);
    EXPECT_NEAR(Bonds().AromaticScoreMax, 1000.0, 1e-9);
    EXPECT_NEAR(Bonds().AromaticScoreSum, 750.0 + 1000.0 + 83.19375, 1e-9);
    WriteBondCountColumns(*run_);
    EXPECT_NEAR(Number(49), 83.19375, 1e-9);
    EXPECT_NEAR(Number(238), (750.0 + 1000.0 + 83.19375) / 3.0, 1e-9);
    EXPECT_NEAR(Number(50), 1000.0, 1e-9);
}

TEST_F(BondCounts, OneAromaticPairGivesItsScoreThreeTimesAndNoneLeavesThemEmpty) {
    SetLimits(kAm1Limits);
    WriteBondCountColumns(*run_);
    EXPECT_TRUE(IsEmpty(49));
    EXPECT_TRUE(IsEmpty(238));
    EXPECT_TRUE(IsEmpty(50));

    const double b = 1.417 + std::sqrt(400.0 / 6250.0);  // score 600
    Count(kC, kN, b);
    WriteBondCountColumns(*run_);
    EXPECT_NEAR(Number(49), 600.0, 1e-9);
    EXPECT_EQ(Number(238), Number(49));
    EXPECT_EQ(Number(50), Number(49));
}

// Each element-pair window counts in its class group; single C-C bonds and
// triple C-O bonds have no window.  Masses in the order the product is
// formed does not matter.
TEST_F(BondCounts, ElementPairWindows) {
    struct Case {
        double massI, massJ, b;
        long column;  // 0: no window column counts the pair
    };
    const Case cases[] = {
        {kO, kH, 0.6, 0},  // class 1 has no windows
        {kO, kH, 0.98, 29},  {kN, kH, 0.9, 30},  {kS, kH, 0.95, 31}, {kP, kH, 0.95, 31},
        {kC, kC, 0.99, 0},   {kC, kO, 0.95, 32}, {kC, kN, 0.8, 33},  {kN, kO, 0.95, 34},
        {kS, kO, 0.95, 245}, {kC, kC, 1.5, 35},  {kC, kO, 1.3, 36},  {kC, kN, 1.4, 37},
        {kN, kO, 1.2, 38},   {kS, kO, 1.4, 246}, {kC, kC, 2.0, 39},  {kC, kO, 1.9, 40},
        {kC, kN, 2.0, 41},   {kN, kO, 1.9, 42},  {kS, kO, 1.9, 247}, {kC, kC, 2.9, 43},
        {kC, kN, 2.8, 44},   {kC, kO, 2.7, 0},   {kC, kH, 0.95, 0},  {kO, kO, 0.95, 0},
        {kC, kC, 1.0103, 0},  // class 4 adds nothing
    };
    const long windowColumns[] = {29, 30, 31, 32, 33, 34, 35,  36,  37, 38,
                                  39, 40, 41, 42, 43, 44, 245, 246, 247};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.massI << " " << c.massJ << " " << c.b);
        run_->Molecule = MoleculeModel{};
        SetLimits(kAm1Limits);
        Count(c.massI, c.massJ, c.b);
        WriteBondCountColumns(*run_);
        for (long column : windowColumns)
            EXPECT_EQ(Number(column), column == c.column ? 1.0 : 0.0) << column;
        // A window count between 32 and 44 has its share of the bonds.
        if (c.column >= 32 && c.column <= 44) {
            EXPECT_EQ(Number(345 + c.column - 32), 1.0);
        }
    }
}

TEST_F(BondCounts, BondCountLeavesOutClassesOneAndFour) {
    SetLimits(kPm6Limits);
    const double indices[] = {0.5, 0.8, 1.03, 1.3, 2.0, 3.0, 3.5};
    for (double b : indices) {
        SetAtoms({{kC}, {kC}});
        CountBondPair(*run_, MakePair(1, 2, b));
    }
    WriteBondClassColumns(*run_);
    const long classColumns[] = {21, 22, 23, 25, 27, 28};
    for (long column : classColumns) EXPECT_EQ(Number(column), 1.0) << column;
    EXPECT_TRUE(IsEmpty(24));  // written two records later

    WriteBondCountColumns(*run_);
    EXPECT_EQ(Number(18), 5.0);
    EXPECT_EQ(Bonds().BondCount, 5);
    EXPECT_EQ(Number(24), 1.0);
    EXPECT_EQ(Number(26), 2.0);  // aromatic + class 4
    EXPECT_EQ(Number(56), 3.0);  // aromatic, double, triple
    EXPECT_EQ(Number(19), 7.0);  // every pair is C-C
    EXPECT_NEAR(Number(46), 0.5 + 0.8 + 1.03 + 1.3 + 2.0 + 3.0 + 3.5, 1e-12);
    EXPECT_NEAR(Number(239), Number(46) / 5.0, 1e-12);
    EXPECT_EQ(Number(337), 0.2);
    EXPECT_EQ(Number(338), 0.2);
    EXPECT_EQ(Number(340), 0.2);
    EXPECT_EQ(Number(341), 0.2);
    EXPECT_EQ(Column(339).GetKind(), Cell::Kind::Single);
    EXPECT_EQ(Number(339), static_cast<double>(0.2f));
    EXPECT_EQ(Number(55), 3.0 / 7.0);
    EXPECT_EQ(Number(359), 1.0 / 7.0);
    EXPECT_EQ(Number(230), 100.0 / 7.0);
    EXPECT_EQ(Number(231), 200.0 / 7.0);
    EXPECT_EQ(Column(45).GetKind(), Cell::Kind::Single);
    EXPECT_EQ(Number(45), static_cast<double>(3.5f));
}

TEST_F(BondCounts, HeavyPairsAndHydrogenBonds) {
    SetLimits(kPm6Limits);
    // C-C 1.3 and C-O 0.95 are heavy (above 115); O-H 0.9, N-H 0.95 and
    // C-H 0.97 are not.
    struct Pair {
        double massI, massJ, b;
    };
    const Pair pairs[] = {
        {kC, kC, 1.3}, {kC, kO, 0.95}, {kO, kH, 0.9}, {kN, kH, 0.95}, {kC, kH, 0.97}};
    for (const Pair& p : pairs) Count(p.massI, p.massJ, p.b);
    run_->Molecule.Composition.ElementCount[static_cast<std::size_t>(Element::H)] = 3;
    run_->Molecule.Composition.HeteroAtomCount = 2;
    run_->Molecule.ElementCharges.TotalAbsoluteCharge = 1.5;
    WriteBondCountColumns(*run_);

    EXPECT_EQ(Number(18), 5.0);
    EXPECT_EQ(Number(19), 2.0);
    EXPECT_EQ(Number(45), static_cast<double>(1.3f));
    EXPECT_EQ(Column(29).GetKind(), Cell::Kind::Int16);
    EXPECT_EQ(Number(29), 1.0);
    EXPECT_EQ(Number(342), 0.2);
    EXPECT_EQ(Number(30), 1.0);
    EXPECT_EQ(Number(343), 0.2);
    EXPECT_EQ(Number(31), 0.0);
    EXPECT_EQ(Number(344), 0.0);
    EXPECT_EQ(Number(59), 2.0);
    EXPECT_EQ(Number(244), 4.0);
    const double sum = 1.3 + 0.95 + 0.9 + 0.95 + 0.97;
    EXPECT_NEAR(Number(413), 1.5 * sum / 5.0, 1e-12);
    // Heavy bond-index sum over the bonds that are not hydrogen bonds.
    EXPECT_NEAR(Number(240), (1.3 + 0.95) / (5.0 - 3.0), 1e-12);
}

// The heavy pairs are counted by their mass product above 115, not by
// element.
TEST_F(BondCounts, HeavyPairsByTheMassProduct) {
    for (const testing::HeavyPairCase& c : testing::kHeavyPairCases) {
        SCOPED_TRACE(c.pair);
        run_->Molecule = MoleculeModel{};
        Count(c.massI, c.massJ, 1.2);
        EXPECT_EQ(Bonds().HeavyBondCount, c.heavy ? 1 : 0);
        EXPECT_EQ(Bonds().HeavyBondIndexSum, c.heavy ? 1.2 : 0.0);
    }
}

// Columns 376 and 377 from the distance-sum connectivity and the heavy-atom
// count, set by hand here; columns 333 to 336 from column 385.
TEST_F(BondCounts, TopologicalCombinations) {
    SetLimits(kAm1Limits);
    Count(kC, kC, 1.5);  // aromatic
    Count(kC, kC, 1.0);  // single
    Count(kC, kO, 1.9);  // double
    run_->Molecule.SurfaceTopology.DistanceSumConnectivity = Cell(2.5);
    run_->Molecule.Composition.HeavyAtomCount = 4;
    SetDescriptor(*run_, 385, 6.0);
    WriteBondCountColumns(*run_);

    const double hbc = 3.0, hac = 4.0;
    const double j = 2.5 * hbc / ((hbc - hac) + 2.0001);
    EXPECT_NEAR(Number(376), j, 1e-12);
    EXPECT_NEAR(Number(377), j / hac, 1e-12);
    const double c333 = 6.0 / (1.5 + 1.0 + 1.9);
    const double c359 = 1.0 / 3.0;
    EXPECT_NEAR(Number(359), c359, 1e-15);
    EXPECT_NEAR(Number(333), c333, 1e-12);
    EXPECT_NEAR(Number(334), 1.0 / c333, 1e-12);
    EXPECT_NEAR(Number(335), c333 / (c359 + 1.0), 1e-12);
    EXPECT_NEAR(Number(336), (c359 + 1.0) / c333, 1e-12);

    // No heavy atom: column 377 has no value; 376 still has one.
    run_->Molecule.Composition.HeavyAtomCount = 0;
    WriteBondCountColumns(*run_);
    EXPECT_NEAR(Number(376), 2.5 * hbc / (hbc + 2.0001), 1e-12);
    EXPECT_TRUE(IsEmpty(377));

    // Inputs that are Empty leave their columns Empty.
    run_->Molecule.SurfaceTopology.DistanceSumConnectivity = Cell();
    ClearDescriptor(*run_, 385);
    WriteBondCountColumns(*run_);
    for (long column : {376L, 377L, 333L, 334L, 335L, 336L}) EXPECT_TRUE(IsEmpty(column)) << column;
}

TEST_F(BondCounts, EnergiesPerBond) {
    SetLimits(kAm1Limits);
    Count(kC, kC, 1.0);
    Count(kC, kC, 1.0);
    run_->Molecule.Energy.MinHeatOfFormation = -52.5;
    run_->TotalEnergy = -700.0;
    run_->ElectronicEnergy = -2500.0;
    run_->CoreCoreRepulsion = 1800.0;
    SetDescriptor(*run_, 178, -0.7);
    SetDescriptor(*run_, 179, -2.5);
    SetDescriptor(*run_, 180, 1.8);
    WriteBondCountColumns(*run_);
    EXPECT_EQ(Number(417), -26.25);
    EXPECT_EQ(Number(418), -350.0);
    EXPECT_EQ(Number(419), -1250.0);
    EXPECT_EQ(Number(420), 900.0);

    // No heat of formation was read, and the output had no energy lines.
    run_->Molecule.Energy.MinHeatOfFormation = 10000.0;
    for (long column : {178L, 179L, 180L}) ClearDescriptor(*run_, column);
    WriteBondCountColumns(*run_);
    for (long column : {417L, 418L, 419L, 420L}) EXPECT_TRUE(IsEmpty(column)) << column;
}

// A molecule without bonds: counts 0, every share of a count Empty.
TEST_F(BondCounts, ZeroDivisorsLeaveTheirColumnsEmpty) {
    SetLimits(kPm6Limits);
    Count(kC, kH, 0.5);  // class 1 only: no bond, no heavy bond
    run_->Molecule.Energy.MinHeatOfFormation = -52.5;
    run_->Molecule.SurfaceTopology.DistanceSumConnectivity = Cell(2.5);
    SetDescriptor(*run_, 385, 6.0);
    WriteBondCountColumns(*run_);
    EXPECT_EQ(Number(18), 0.0);
    EXPECT_FALSE(IsEmpty(18));
    EXPECT_EQ(Number(46), 0.5);
    const long empty[] = {417, 239, 337, 338, 339, 340, 341, 342, 343, 344, 345, 350,
                          357, 413, 240, 55,  230, 231, 359, 333, 334, 335, 336, 377};
    for (long column : empty) EXPECT_TRUE(IsEmpty(column)) << column;
    for (long column = 29; column <= 44; ++column) EXPECT_EQ(Number(column), 0.0) << column;
    EXPECT_EQ(Number(376), 0.0);  // 2.5 * 0 / (0 - 0 + 2.0001)
}

}  // namespace
}  // namespace talmiro
