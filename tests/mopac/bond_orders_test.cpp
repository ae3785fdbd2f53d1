#include "mopac/bond_orders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bond_test_support.h"
#include "mopac/bond_counts.h"
#include "mopac/molecule_descriptors.h"

namespace talmiro {
namespace {

using testing::kAs;
using testing::kC;
using testing::kCl;
using testing::kF;
using testing::kH;
using testing::kI;
using testing::kN;
using testing::kO;
using testing::kP;
using testing::kS;

// Records as the item reader hands them over (leading blanks skipped), in
// the layout of the outputs: a header names partners as (A2, I3, 5X), a row
// is (A2, I5, 10F10.4).
std::string Header(const std::vector<long>& partners) {
    std::string text;
    for (long j : partners) {
        char field[16];
        std::snprintf(field, sizeof field, "C %3ld     ", j);
        text += field;
    }
    while (text.back() == ' ') text.pop_back();
    return text;
}
std::string Row(long i, const std::vector<double>& values) {
    char field[32];
    std::snprintf(field, sizeof field, "C %5ld", i);
    std::string text = field;
    for (double v : values) {
        std::snprintf(field, sizeof field, "%10.4f", v);
        text += field;
    }
    return text;
}

class BondOrderRecords : public testing::BondModelTest {
protected:
    void Read(const std::string& record) { ReadBondOrderRecord(*run_, record); }
    // Reads the one pair (i, j) with index b: a header naming j alone, then
    // i's row.
    void ReadPair(long i, long j, double b) {
        Read(Header({j}));
        Read(Row(i, {b}));
    }
    double Matrix(long i, long j) const { return run_->Molecule.BondIndexMatrix(i, j); }
    double Valency(long i) const { return run_->Molecule.AtomTable(i, kAtomValency); }
    long Partner(long slot) const { return run_->Molecule.PairPartnerList(slot); }
    const Table2<long>& SingleBonds() const { return run_->Molecule.SingleBondList; }
    const Table2<double>& Hydrogens() const { return run_->Molecule.HBondHydrogenList; }
};

TEST_F(BondOrderRecords, TheRecordLayoutsOfTheExamples) {
    SetAtoms(std::vector<testing::ModelAtom>(12, {kC}));
    // Capitals C at 1 and H at 10, atom numbers 11 at 4-5 and 12 at 13-14.
    Read("C  11    H  12");
    EXPECT_EQ(Partner(1), 11);
    EXPECT_EQ(Partner(2), 12);
    // H at 1, atom 12 at 4-5, points at 9 and 17: the small value uses slot 1
    // (atom 11) and is dropped; slot 2 is atom 12 itself, its valency.
    Read("H  12  0.1234  0.9876");
    EXPECT_EQ(Valency(12), 0.9876);
    EXPECT_EQ(Valency(11), 0.0);
    EXPECT_EQ(Matrix(12, 11), 0.0);
    EXPECT_EQ(Bonds().BondIndexSum, 0.0);  // no pair reached the counts

    // A header of 5 characters with one capital: partner 10 in slot 1,
    // slots 2 to 10 as they were.
    Read(Header({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    Read("C  10");
    EXPECT_EQ(Partner(1), 10);
    for (long slot = 2; slot <= 10; ++slot) EXPECT_EQ(Partner(slot), slot);

    // Records without capitals are passed over.
    Read(" -----------------------------");
    Read("");
    EXPECT_EQ(Partner(1), 10);
}

TEST_F(BondOrderRecords, TheDiagonalIsTheValencyAndNothingElse) {
    SetAtoms({{kC, -0.2}, {kC, -0.2}});
    Read(Header({1, 2}));
    Read(Row(1, {3.9303}));
    Read(Row(2, {1.0044, 3.9563}));
    EXPECT_EQ(Valency(1), 3.9303);
    EXPECT_EQ(Valency(2), 3.9563);
    EXPECT_EQ(Matrix(1, 1), 0.0);
    EXPECT_EQ(Matrix(2, 2), 0.0);
    EXPECT_EQ(Matrix(2, 1), 1.0044);
    EXPECT_EQ(Matrix(1, 2), 1.0044);
    // Only the off-diagonal pair was counted.
    EXPECT_EQ(Bonds().BondIndexSum, 1.0044);
}

TEST_F(BondOrderRecords, AValueWhosePointIsAmongTheLastThreeCharactersIsNotRead) {
    SetAtoms({{kC}, {kC}});
    Read(Header({1, 2}));
    Read("C     2    1.0044    3.956");
    EXPECT_EQ(Matrix(2, 1), 1.0044);
    EXPECT_EQ(Valency(2), 0.0);
    Read("C     2    1.0044    3.9563");
    EXPECT_EQ(Valency(2), 3.9563);
}

// Points are looked for from character 8 on: one at 7 (inside the atom
// number's field) takes no slot; one at 8 takes the first, its window
// (characters 6 to 13) reaching back into the atom number.
TEST_F(BondOrderRecords, AValueWhosePointStandsBeforeCharacter8IsNotRead) {
    SetAtoms({{kC}, {kC}});
    Read(Header({1, 2}));
    Read("C    2.5  1.0044");  // points at 7 and 12
    EXPECT_EQ(Matrix(2, 1), 1.0044);
    EXPECT_EQ(Valency(2), 0.0);
    Read("C     2.5 1.0044");  // points at 8 and 12, the last position read
    EXPECT_EQ(Matrix(2, 1), 2.51);
    EXPECT_EQ(Valency(2), 1.0044);
}

TEST_F(BondOrderRecords, AHydrogenPairStaysInTheMatrixOnly) {
    SetAtoms({{kH, 0.1}, {kH, 0.1}});
    ReadPair(2, 1, 0.3);
    EXPECT_EQ(Matrix(2, 1), 0.3);
    EXPECT_EQ(Matrix(1, 2), 0.3);
    EXPECT_EQ(Bonds().BondIndexSum, 0.0);
    EXPECT_EQ(Bonds().BondClassCount[1], 0);
    EXPECT_EQ(Hydrogens()(1, kHBondHydrogenCharge), 0.0);
}

TEST_F(BondOrderRecords, BelowTheLimitOfBondsNothingIsKept) {
    SetAtoms({{kC}, {kO}});
    ReadPair(2, 1, 0.2399);
    EXPECT_EQ(Matrix(2, 1), 0.0);
    EXPECT_EQ(Bonds().BondIndexSum, 0.0);
    ReadPair(2, 1, 0.24);
    EXPECT_EQ(Matrix(2, 1), 0.24);
    EXPECT_EQ(Bonds().BondClassCount[1], 1);
}

// Heavy-atom single bonds: index below the first limit (PM6 1.0506), mass
// product above 33, no halogen.
TEST_F(BondOrderRecords, TheSingleBondListTakesHeavyAtomSingleBondsWithoutHalogens) {
    struct Case {
        double massI, massJ, b;
        bool listed;
    };
    const Case cases[] = {
        {kC, kC, 1.5, false},     // 144.24, an aromatic index
        {kC, kC, 0.98, true},     //
        {kC, kC, 1.0506, false},  // the limit itself is not below it
        {kC, kO, 0.98, true},     //
        {kC, kH, 0.98, false},    // 12.13, below 33
        {kS, kH, 0.98, false},    // 32.39
        {kAs, kH, 0.98, true},    // 75.67: hydrogen with a heavier atom passes
        {kC, kF, 0.9, false},     // fluorine window
        {kCl, kC, 0.98, false},   // chlorine, atom i
        {kC, 79.90, 0.98, false},
        {126.90, kC, 0.98, false},
        // Sulfur and phosphorus are no halogens, nor are selenium and
        // tellurium, the table masses nearest bromine and iodine.
        {kC, kS, 0.98, true},      // 385.16
        {kP, kC, 0.98, true},      // 371.95
        {kC, 78.96, 0.98, true},   // Se
        {127.60, kC, 0.98, true},  // Te
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.massI << " " << c.massJ << " " << c.b);
        run_->Molecule = MoleculeModel{};
        SetAtoms({{c.massJ}, {c.massI}});
        ReadPair(2, 1, c.b);
        EXPECT_EQ(SingleBonds()(1, kSingleBondFirstAtom), c.listed ? 2 : 0);
        EXPECT_EQ(SingleBonds()(1, kSingleBondSecondAtom), c.listed ? 1 : 0);
        // Listed or not, the pair goes on to the counts.
        EXPECT_EQ(Bonds().BondIndexSum, c.b);
    }
}

// No pair is ever dropped: a full list grows.
TEST_F(BondOrderRecords, AFullSingleBondListGrows) {
    SetAtoms({{kC}, {kC}, {kC}});
    for (long row = 1; row <= 100; ++row) {
        run_->Molecule.SingleBondList(row, kSingleBondFirstAtom) = 1;
        run_->Molecule.SingleBondList(row, kSingleBondSecondAtom) = 2;
    }
    ReadPair(3, 2, 0.98);
    ASSERT_GE(SingleBonds().LastRow(), 101);
    EXPECT_EQ(SingleBonds()(101, kSingleBondFirstAtom), 3);
    EXPECT_EQ(SingleBonds()(101, kSingleBondSecondAtom), 2);
    EXPECT_EQ(SingleBonds()(100, kSingleBondFirstAtom), 1);
}

TEST_F(BondOrderRecords, TheHydrogenListTakesPositiveHydrogensOfBondedPairs) {
    struct Case {
        double heavy, charge, b;
        bool hydrogenFirst;
        double column1, column2;
    };
    const Case cases[] = {
        {kO, 0.3, 0.9, false, 0.3, 1},     // O-H 16.16
        {kN, 0.2, 0.9, true, 0.2, 1},      // N-H 14.15, the hydrogen as atom i
        {kS, 0.15, 0.95, false, 0.15, 1},  // S-H 32.39
        {kP, 0.05, 0.95, false, 0.05, 1},  // P-H 31.28 falls in the S-H window
        {kC, 0.1, 0.95, false, 0.1, 0},    // C-H
        {kC, -0.05, 0.95, false, 0.0, 0},  // a negative hydrogen is not listed
        {kO, 0.3, 1.0506, false, 0.3, 1},  // at the first limit
        {kO, 0.3, 1.0507, false, 0.0, 0},  // above it
        {kCl, 0.3, 0.9, false, 0.3, 0},    // H-Cl 35.80
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.heavy << " " << c.charge << " " << c.b);
        run_->Molecule = MoleculeModel{};
        if (c.hydrogenFirst)
            SetAtoms({{c.heavy}, {kH, c.charge}});
        else
            SetAtoms({{kH, c.charge}, {c.heavy}});
        ReadPair(2, 1, c.b);
        EXPECT_EQ(Hydrogens()(1, kHBondHydrogenCharge), c.column1);
        EXPECT_EQ(Hydrogens()(1, kHBondDonorFlag), c.column2);
        EXPECT_EQ(Hydrogens()(2, kHBondHydrogenCharge), 0.0);
    }
}

TEST_F(BondOrderRecords, AHydrogenOfTwoPairsTakesTwoRowsAndAFullListGrows) {
    SetAtoms({{kO, -0.5}, {kH, 0.4}, {kN, -0.4}});
    for (long row = 1; row <= 105; ++row)
        run_->Molecule.HBondHydrogenList(row, kHBondHydrogenCharge) = 0.01;
    ReadPair(2, 1, 0.8);
    ReadPair(3, 2, 0.3);
    ASSERT_GE(Hydrogens().LastRow(), 107);
    EXPECT_EQ(Hydrogens()(106, kHBondHydrogenCharge), 0.4);
    EXPECT_EQ(Hydrogens()(106, kHBondDonorFlag), 1.0);
    EXPECT_EQ(Hydrogens()(107, kHBondHydrogenCharge), 0.4);
    EXPECT_EQ(Hydrogens()(107, kHBondDonorFlag), 1.0);
}

// Atom numbers outside the molecule, slots beyond ten and rows before any
// header are skipped; the rest of the record is read.
TEST_F(BondOrderRecords, NumbersOutsideTheMoleculeAreSkipped) {
    SetAtoms({{kC}, {kC}, {kC}});
    // A row before any header: its partners are 0.
    Read(Row(2, {1.0}));
    EXPECT_EQ(Matrix(2, 0), 0.0);
    EXPECT_EQ(Matrix(0, 2), 0.0);
    EXPECT_EQ(Bonds().BondIndexSum, 0.0);

    Read(Header({1, 4}));
    Read(Row(2, {1.0, 1.2}));
    EXPECT_EQ(Matrix(2, 1), 1.0);
    EXPECT_EQ(Matrix(2, 4), 0.0);
    EXPECT_EQ(Matrix(4, 2), 0.0);
    Read(Row(5, {1.3}));
    EXPECT_EQ(Matrix(5, 1), 0.0);
    Read(Row(101, {1.3}));
    EXPECT_EQ(Bonds().BondIndexSum, 1.0);

    // Eleven partners and eleven values: the eleventh has no slot.
    run_->Molecule = MoleculeModel{};
    SetAtoms(std::vector<testing::ModelAtom>(12, {kC}));
    Read(Header({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(Partner(10), 10);
    Read(Row(12, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1.1, 1.2}));
    EXPECT_EQ(Matrix(12, 10), 1.1);
    EXPECT_EQ(Matrix(12, 11), 0.0);
    EXPECT_EQ(Bonds().BondIndexSum, 1.1);
}

// The last atom with the atom six before it (mass product below 115): the
// first occurrence is processed in full and enters the matrix wherever it is
// printed; a later one stops after the single-bond list, and met in the
// first slot of the block's last six rows it keeps out of the matrix, which
// holds the index of the first.
TEST_F(BondOrderRecords, TheTailPair) {
    std::vector<testing::ModelAtom> atoms(17, {kC});
    atoms[10] = {kH, 0.2};  // atom 11
    atoms[16] = {kAs};      // atom 17: As-H 75.67, between 33 and 115
    SetAtoms(atoms);

    // Printed once, in the first slot of the block's last rows.
    run_->RecordCounter = run_->RecCpuTime - 3;
    Read("H  11");
    Read("As   17    0.5000");
    EXPECT_EQ(Matrix(17, 11), 0.5);
    EXPECT_EQ(Matrix(11, 17), 0.5);
    EXPECT_EQ(Bonds().TailPairCount, 1);
    EXPECT_EQ(SingleBonds()(1, kSingleBondFirstAtom), 17);
    EXPECT_EQ(Hydrogens()(1, kHBondHydrogenCharge), 0.2);
    EXPECT_EQ(Bonds().BondClassCount[1], 1);

    // The same pair again, the roles exchanged, earlier in the block.
    run_->RecordCounter = run_->RecCpuTime - 20;
    Read("As 17");
    Read(Row(11, {0.6}));
    EXPECT_EQ(Matrix(11, 17), 0.6);
    EXPECT_EQ(Matrix(17, 11), 0.6);
    EXPECT_EQ(Bonds().TailPairCount, 2);
    EXPECT_EQ(SingleBonds()(2, kSingleBondFirstAtom), 11);  // the single-bond list saw it
    EXPECT_EQ(Hydrogens()(2, kHBondHydrogenCharge), 0.0);   // the hydrogen list did not
    EXPECT_EQ(Bonds().BondClassCount[1], 1);
    EXPECT_EQ(Bonds().BondIndexSum, 0.5);

    // A repeat in the first slot of the last rows: the matrix keeps what the
    // pair entered with.
    run_->Molecule = MoleculeModel{};
    SetAtoms(atoms);
    run_->RecordCounter = run_->RecCpuTime - 20;
    Read("As 17");
    Read(Row(11, {0.6}));
    run_->RecordCounter = run_->RecCpuTime - 6;
    Read("H  11");
    Read("As   17    0.5000");
    EXPECT_EQ(Matrix(17, 11), 0.6);
    EXPECT_EQ(Matrix(11, 17), 0.6);
    EXPECT_EQ(Bonds().TailPairCount, 2);
    EXPECT_EQ(SingleBonds()(2, kSingleBondFirstAtom), 17);
    EXPECT_EQ(Bonds().BondIndexSum, 0.6);

    // The same repeat before the last six records, or in another slot, is
    // written over the first.
    for (const bool otherSlot : {false, true}) {
        run_->Molecule = MoleculeModel{};
        SetAtoms(atoms);
        run_->RecordCounter = run_->RecCpuTime - 20;
        Read("As 17");
        Read(Row(11, {0.6}));
        run_->RecordCounter = run_->RecCpuTime - (otherSlot ? 3 : 7);
        Read(otherSlot ? Header({10, 11}) : "H  11");
        Read(otherSlot ? "As   17    0.0000    0.5000" : "As   17    0.5000");
        EXPECT_EQ(Matrix(17, 11), 0.5) << otherSlot;
    }

    // Iodine in place of the arsenic: I-H (128.17) lies above 115, so the
    // pair is no tail pair and every occurrence goes on in full.
    run_->Molecule = MoleculeModel{};
    atoms[16] = {kI};
    SetAtoms(atoms);
    run_->RecordCounter = run_->RecCpuTime - 20;
    ReadPair(17, 11, 0.5);
    ReadPair(11, 17, 0.6);
    EXPECT_EQ(Bonds().TailPairCount, 0);
    EXPECT_EQ(Hydrogens()(1, kHBondHydrogenCharge), 0.2);
    EXPECT_EQ(Hydrogens()(2, kHBondHydrogenCharge), 0.2);
    EXPECT_EQ(Bonds().BondClassCount[1], 2);
}

// In the layout of the outputs the tail pair is printed once, in the first
// slot of the last row of the last block: it is a bond like any other.
TEST_F(BondOrderRecords, TheTailPairOfARealLayoutEntersTheMatrix) {
    testing::MopacOutputPlan plan;
    plan.atoms = testing::AlkaneAtoms(5);  // C5H12, 17 atoms: blocks 1-10 and 11-17
    plan.bonds = {{2, 1, 1.0}, {17, 11, 0.5}, {16, 11, 0.5}, {17, 12, 0.5}};
    WriteOutput("Pentane", testing::BuildMopacOutputLines(plan));
    Select("Pentane");
    testing::UnprunedMatrix unpruned;
    unpruned.Watch(*run_);
    ComputeMoleculeDescriptors(*run_);
    ASSERT_EQ(run_->StopFlag, 0);
    ASSERT_EQ(run_->AtomCount, 17);
    EXPECT_EQ(unpruned.matrix(17, 11), 0.5);
    EXPECT_EQ(unpruned.matrix(11, 17), 0.5);
    EXPECT_EQ(unpruned.matrix(16, 11), 0.5);
    EXPECT_EQ(unpruned.matrix(17, 12), 0.5);
    EXPECT_EQ(unpruned.matrix(2, 1), 1.0);
    EXPECT_EQ(Valency(17), 1.0);  // 0.5 + 0.5, the diagonal as printed
}

// The bond counts are written two records after TOTAL CPU TIME; an end
// marker right after it leaves them unwritten, the class columns written.
TEST_F(BondOrderRecords, BondCountsNeedTheRecordTwoAfterTheCpuTime) {
    std::vector<std::string> lines = testing::BuildMopacOutputLines();
    const std::size_t cpu = testing::LineIndexOf(lines, "TOTAL CPU TIME");
    ASSERT_TRUE(lines.at(cpu + 1).empty());
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(cpu) + 1);
    WriteOutput("Ethanol", lines);
    Select("Ethanol");
    ComputeMoleculeDescriptors(*run_);
    ASSERT_EQ(run_->StopFlag, 0);
    ASSERT_EQ(run_->RecMopacDone, run_->RecCpuTime + 1);
    EXPECT_EQ(Column(23).Number(), 8.0);  // ethanol's eight single bonds
    EXPECT_TRUE(Column(18).IsEmpty());
    EXPECT_TRUE(Column(19).IsEmpty());
    EXPECT_TRUE(Column(109).IsEmpty());

    WriteOutput("Ethanol", testing::BuildMopacOutputLines());
    ComputeMoleculeDescriptors(*run_);
    EXPECT_EQ(Column(18).Number(), 8.0);
    // Ethanol's C-H pairs give the C-H minimum.
    EXPECT_FALSE(Column(109).IsEmpty());
    EXPECT_NE(Column(109).Number(), 0.0);
}

// The bonding contributions: each number is read from 6 characters starting
// two before its point (one before it at the record's start).
class BondingContributions : public testing::BondModelTest {
protected:
    void Read(const std::string& record) { ReadBondingContributions(*run_, record); }
};

TEST_F(BondingContributions, LargestAndSmallestPositiveNumber) {
    Read("1.4027  1.7562  1.8082 -1.8633");
    // "1.4027" from the record's start, " 1.756" and " 1.808" from the blank
    // before them.
    EXPECT_EQ(Bonds().BondingContrMin, 1.4027);
    EXPECT_EQ(Bonds().BondingContrMax, 1.808);
    Read("0.6440 -2.0132  12.3456");
    EXPECT_EQ(Bonds().BondingContrMin, 0.644);
    EXPECT_EQ(Bonds().BondingContrMax, 12.345);
    // A point among the last four characters is not read.
    Read("1.5000  0.12");
    EXPECT_EQ(Bonds().BondingContrMin, 0.644);
    WriteBondingContributionColumns(*run_);
    EXPECT_EQ(Column(139).Number(), 12.345);
    EXPECT_EQ(Column(140).Number(), 0.644);
}

// A two-digit negative number would lose its sign in the window ("12.345"
// of -12.3456); it stays negative and takes no part.
TEST_F(BondingContributions, ATwoDigitNegativeNumberKeepsItsSign) {
    Read("-12.3456  1.5000");
    Read(" 1.6000-23.4567");
    Read("-123.4567  1.7000");
    EXPECT_EQ(Bonds().BondingContrMax, 1.7);
    EXPECT_EQ(Bonds().BondingContrMin, 1.5);
}

TEST_F(BondingContributions, OnlyNegativeNumbersGiveTheStartValues) {
    Read("-1.8633 -2.0132 -1.9771");
    Read("-12.3456");
    WriteBondingContributionColumns(*run_);
    EXPECT_EQ(Column(139).Number(), 0.0);
    EXPECT_EQ(Column(140).Number(), 100.0);
}

}  // namespace
}  // namespace talmiro
