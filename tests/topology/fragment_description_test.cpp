#include "topology/fragment_description.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/run_state.h"
#include "support/hand_built_molecule.h"
#include "support/run_tables.h"

namespace talmiro {
namespace {

using testing::AddAtom;

class FragmentDescription : public ::testing::Test {
protected:
    void SetUp() override { run_->CosmoVolume = 150.0f; }

    // Writes the atoms of one fragment row as the builder leaves them.
    void SetRow(long row, const std::vector<long>& atoms) {
        long c = 0;
        for (long a : atoms) run_->Molecule.MoleculeFragments(row, ++c) = Cell(std::int32_t(a));
    }
    // A fragment of the given atoms (symbol, charge) in the next row.
    void AddFragment(const std::vector<std::pair<const char*, double>>& atoms) {
        std::vector<long> numbers;
        for (const auto& [symbol, charge] : atoms)
            numbers.push_back(AddAtom(*run_, symbol, 0.0, 0.0, 0.0, charge));
        SetRow(++rows_, numbers);
    }
    const Cell& Fragment(long row, long column) const {
        return run_->Molecule.MoleculeFragments(row, column);
    }
    Cell Column(long column) const { return run_->DescriptorTable(run_->MoleculeIndex, column); }

    std::unique_ptr<talmiro::Run> run_ = testing::MakeMoleculeRun();
    long rows_ = 0;
};

// The labels of the formula examples and of every kind in its order.
TEST_F(FragmentDescription, Labels) {
    struct Case {
        std::vector<std::pair<const char*, double>> atoms;
        const char* label;
        int signedCount;
    };
    const Case cases[] = {
        {{{"C", 0}, {"C", 0}, {"H", 0.1}, {"H", 0.1}, {"H", 0.1}, {"H", 0.1}, {"H", 0.34}},
         "C2H5",
         7},
        {{{"C", 0}, {"H", 0}, {"H", 0}, {"H", 0}, {"H", 0.41}, {"O", -0.6}}, "CH3hO", -6},
        {{{"C", 0}, {"H", 0.1}, {"H", 0.2}, {"H", 0.40}, {"O", -0.5}}, "CH2hO", -5},
        {{{"C", 0.3}}, "Catom", 1},
        {{{"H", 0.35}}, "hatom", -1},
        {{{"H", 0.2}}, "Hatom", 1},
        {{{"Xx", 0.5}}, "Matom", 1},
        {{{"Mg", 0.5}}, "Matom", 1},
        {{{"Cl", -0.1}}, "Clatom", 1},
        {{{"Xx", 0}, {"C", 0}, {"Li", 0}}, "CMA2", 3},
        {{{"O", -0.3}, {"H", 0.20}}, "HO", 2},
        {{{"Br", 0}, {"Br", 0}}, "Br2", 2},
        // Every kind once, listed against the label order.
        {{{"Zn", 0},
          {"Te", 0},
          {"Si", 0},
          {"Se", 0},
          {"S", 0},
          {"P", 0},
          {"O", 0},
          {"N", 0},
          {"I", 0},
          {"F", 0},
          {"Cl", 0},
          {"Br", 0},
          {"B", 0},
          {"As", 0},
          {"H", 0.5},
          {"H", 0},
          {"C", 0}},
         "CHhAsBBrClFINOPSSeSiTeMA",
         -17},
        {{{"C", 0},
          {"C", 0},
          {"C", 0},
          {"C", 0},
          {"C", 0},
          {"C", 0},
          {"C", 0},
          {"C", 0},
          {"C", 0},
          {"C", 0},
          {"C", 0},
          {"C", 0},
          {"H", 0},
          {"H", 0}},
         "C12H2",
         14},
    };
    for (const Case& c : cases) AddFragment(c.atoms);
    DescribeFragments(*run_);
    long row = 0;
    for (const Case& c : cases) {
        ++row;
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Fragment(row, kFragmentLabel).Text(), c.label);
        EXPECT_EQ(Fragment(row, kFragmentSignedAtomCount).Number(), c.signedCount);
    }
    EXPECT_EQ(run_->Molecule.Fragments.FragmentRowCursor, row + 1);
}

// Mass, absolute charges and spread of each fragment, and the spread
// columns over the fragments.
TEST_F(FragmentDescription, SpreadsMassesAndTheirColumns) {
    // C and H only: spread = largest hydrogen charge.
    AddFragment({{"C", -0.3}, {"H", 0.12}, {"H", 0.08}});
    // No hydrogen: spread = -smallest heteroatom charge; the carbon's -0.5
    // and the oxygen's -1.0 stay out.
    AddFragment({{"C", -0.5}, {"O", -1.0}, {"N", -0.3}, {"O", 0.1}});
    // Boron and beryllium (masses between 9 and 11) enter the smallest
    // charge, lithium does not; a negative hydrogen leaves the largest
    // hydrogen charge at 0.
    AddFragment({{"B", -0.2}, {"Li", -0.6}, {"Be", -0.25}, {"H", -0.1}});
    // A heavy unknown element enters.
    AddFragment({{"Xx", -0.45}, {"H", 0.36}});
    testing::SetDescriptorCell(*run_, 1, 215, Cell(2.5));
    DescribeFragments(*run_);

    const double spreads[] = {0.12, 0.3, 0.25, 0.81};
    const double masses[] = {12.01 + 1.01 + 1.01, 12.01 + 16.00 + 14.01 + 16.00,
                             10.81 + 6.94 + 9.01 + 1.01, 100.0 + 1.01};
    const double charges[] = {0.5, 1.9, 1.15, 0.81};
    for (long r = 1; r <= 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_NEAR(Fragment(r, kFragmentSpread).Number(), spreads[r - 1], 1e-12);
        EXPECT_NEAR(Fragment(r, kFragmentAbsoluteCharge).Number(), charges[r - 1], 1e-12);
        EXPECT_NEAR(Fragment(r, kFragmentMass).Number(), masses[r - 1], 1e-12);
    }
    EXPECT_EQ(run_->Molecule.Fragments.FragmentRowCursor, 5);
    EXPECT_NEAR(run_->Molecule.Fragments.MinFragmentMass, masses[0], 1e-12);
    EXPECT_NEAR(run_->Molecule.Fragments.MaxFragmentMass, masses[3], 1e-12);

    const double smin = 0.12, smax = 0.81, mean = (0.12 + 0.3 + 0.25 + 0.81) / 4.0;
    EXPECT_NEAR(Column(207).Number(), smin, 1e-12);
    EXPECT_NEAR(Column(208).Number(), mean, 1e-12);
    EXPECT_NEAR(Column(209).Number(), smax, 1e-12);
    EXPECT_NEAR(Column(210).Number(), smin * mean, 1e-12);
    EXPECT_NEAR(Column(211).Number(), smax * mean, 1e-12);
    EXPECT_NEAR(Column(212).Number(), smax - smin, 1e-12);
    EXPECT_NEAR(Column(213).Number(), smax * smin, 1e-12);
    const double volumeTerm = std::log(150.0) / (mean + 0.5);
    EXPECT_NEAR(Column(214).Number(), volumeTerm, 1e-12);
    EXPECT_NEAR(Column(216).Number(), volumeTerm * 2.5, 1e-12);
}

// The smallest spread and the lightest fragment are true minima: spreads
// all above 1 and fragments all above 1000 are not clipped at 1 and 1000.
TEST_F(FragmentDescription, MinimaAreNotClippedByStartValues) {
    AddFragment({{"O", -0.9},
                 {"H", 0.45},
                 {"I", 0},
                 {"I", 0},
                 {"I", 0},
                 {"I", 0},
                 {"I", 0},
                 {"I", 0},
                 {"I", 0},
                 {"I", 0}});
    AddFragment({{"O", -0.8},
                 {"H", 0.6},
                 {"I", 0},
                 {"I", 0},
                 {"I", 0},
                 {"I", 0},
                 {"I", 0},
                 {"I", 0},
                 {"I", 0},
                 {"I", 0},
                 {"I", 0}});
    DescribeFragments(*run_);
    EXPECT_NEAR(Column(207).Number(), 1.35, 1e-12);
    EXPECT_NEAR(Column(209).Number(), 1.4, 1e-12);
    EXPECT_NEAR(run_->Molecule.Fragments.MinFragmentMass, 16.0 + 1.01 + 8 * 126.9, 1e-9);
    EXPECT_NEAR(run_->Molecule.Fragments.MaxFragmentMass, 16.0 + 1.01 + 9 * 126.9, 1e-9);
}

// Description runs over rows up to the first empty column 1; inside a row
// an empty cell is passed over, not taken as the end.
TEST_F(FragmentDescription, RowsEndAtAnEmptyFirstCell) {
    AddAtom(*run_, "C", 0, 0, 0, -0.1);
    AddAtom(*run_, "H", 0, 0, 0, 0.1);
    AddAtom(*run_, "O", 0, 0, 0, -0.3);
    SetRow(1, {1, 0, 2});
    run_->Molecule.MoleculeFragments(1, 2) = Cell();
    SetRow(2, {3});
    SetRow(4, {3});  // after the empty row 3: not described
    DescribeFragments(*run_);
    EXPECT_EQ(Fragment(1, kFragmentLabel).Text(), "CH");
    EXPECT_EQ(Fragment(1, kFragmentSignedAtomCount).Number(), 2);
    EXPECT_EQ(run_->Molecule.Fragments.FragmentRowCursor, 3);
    EXPECT_TRUE(Fragment(4, kFragmentLabel).IsEmpty());
}

// A cell whose number names no row of AtomTable (the row just past its
// last included) is passed over like an empty one, never read.
TEST_F(FragmentDescription, ANumberThatNamesNoAtomIsPassedOver) {
    AddAtom(*run_, "C", 0, 0, 0, -0.1);
    AddAtom(*run_, "O", 0, 0, 0, -0.3);
    const long pastTheTable = run_->Molecule.AtomTable.LastRow() + 1;
    SetRow(1, {1, pastTheTable, 0, -1, 2});
    run_->Molecule.MoleculeFragments(1, 6) = Cell(1.5);
    DescribeFragments(*run_);
    EXPECT_EQ(Fragment(1, kFragmentLabel).Text(), "CO");
    EXPECT_EQ(Fragment(1, kFragmentSignedAtomCount).Number(), 2);
    EXPECT_NEAR(Fragment(1, kFragmentMass).Number(), 12.01 + 16.00, 1e-12);
    EXPECT_NEAR(Fragment(1, kFragmentAbsoluteCharge).Number(), 0.4, 1e-12);
}

// All 150 rows filled: description stops at the table's last row.
TEST_F(FragmentDescription, AFullTableEndsAtItsLastRow) {
    AddAtom(*run_, "C", 0, 0, 0, 0.0);
    for (long r = 1; r <= 150; ++r) SetRow(r, {1});
    DescribeFragments(*run_);
    EXPECT_EQ(run_->Molecule.Fragments.FragmentRowCursor, 151);
    EXPECT_EQ(Fragment(150, kFragmentLabel).Text(), "Catom");
}

// No fragment: the fragment values are 0, the spread columns 0 and the
// volume term ln V / 0.5; no row is described.
TEST_F(FragmentDescription, NoFragment) {
    testing::SetDescriptorCell(*run_, 1, 215, Cell(-1.5));
    DescribeFragments(*run_);
    EXPECT_EQ(run_->Molecule.Fragments.FragmentRowCursor, 1);
    EXPECT_EQ(run_->Molecule.Fragments.MinFragmentMass, 0.0);
    EXPECT_EQ(run_->Molecule.Fragments.MaxFragmentMass, 0.0);
    for (long column = 207; column <= 213; ++column) {
        EXPECT_FALSE(Column(column).IsEmpty()) << column;
        EXPECT_EQ(Column(column).Number(), 0.0) << column;
    }
    EXPECT_NEAR(Column(214).Number(), std::log(150.0) / 0.5, 1e-12);
    EXPECT_NEAR(Column(216).Number(), -1.5 * std::log(150.0) / 0.5, 1e-12);
    EXPECT_TRUE(Fragment(1, kFragmentMass).IsEmpty());
}

// Without a positive COSMO volume there is no logarithm: 214 and 216 stay
// Empty; without a volume term in 215, 216 does; the rest is written.
TEST_F(FragmentDescription, ColumnsThatCannotBeComputedStayEmpty) {
    AddFragment({{"C", -0.3}, {"H", 0.12}});
    for (float volume : {0.0f, -20.0f}) {
        SCOPED_TRACE(volume);
        run_->CosmoVolume = volume;
        testing::SetDescriptorCell(*run_, 1, 215, Cell(2.0));
        DescribeFragments(*run_);
        EXPECT_TRUE(Column(214).IsEmpty());
        EXPECT_TRUE(Column(216).IsEmpty());
        EXPECT_NEAR(Column(208).Number(), 0.12, 1e-12);
    }
    run_->CosmoVolume = 80.0f;
    testing::SetDescriptorCell(*run_, 1, 215, Cell());
    DescribeFragments(*run_);
    EXPECT_NEAR(Column(214).Number(), std::log(80.0) / 0.62, 1e-12);
    EXPECT_TRUE(Column(216).IsEmpty());
}

}  // namespace
}  // namespace talmiro
