#include "mopac/fragment_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/fragment_tables.h"
#include "mopac_test_support.h"

namespace talmiro {
namespace {

// One described fragment as DescribeFragments leaves its row: the sum of
// its atoms' absolute charges, its mass, its signed atom count and label.
struct Fragment {
    double chargeSum;
    double mass;
    double count;
    std::string label;
};

// Mass and signature of the fragments used below (table masses: C 12.01,
// H 1.01, O 16.00): CH3 15.04 with 4 atoms, 60.2; OH with a polar hydrogen
// 17.01 with -2 atoms, floor(-340.2 + 0.5) = -340, -34.0.
const Fragment kMethyl = {0.3, 15.04, 4, "CH3"};
const Fragment kPolarHydroxyl = {0.7, 17.01, -2, "OH"};

// A run of two calibration molecules and one prediction molecule (fragment
// tables as the set-up leaves them) whose molecules' fragments the test
// describes.
class FragmentRegistry : public testing::MopacRunTest {
protected:
    long Molecules() const { return run_->CalibrationCount + run_->PredictionCount; }

    // Molecule `row` with these fragments, as the fragment description leaves
    // them; then the two steps.
    void Describe(long row, const std::vector<Fragment>& fragments, double molarMass,
                  long heavyAtoms = 3, double totalCharge = 1.0) {
        run_->Molecule = MoleculeModel{};
        run_->MoleculeIndex = row;
        run_->CurrentFileName = "m" + std::to_string(row) + ".out";
        MoleculeModel& molecule = run_->Molecule;
        molecule.Composition.MolarMass = molarMass;
        molecule.Composition.HeavyAtomCount = heavyAtoms;
        molecule.ElementCharges.TotalAbsoluteCharge = totalCharge;
        FragmentValues& values = molecule.Fragments;
        values.MinFragmentMass = 1000.0;
        values.MaxFragmentMass = 0.0;
        long f = 0;
        for (const Fragment& fragment : fragments) {
            ++f;
            molecule.MoleculeFragments(f, kFragmentFirstAtom) = static_cast<std::int32_t>(f);
            molecule.MoleculeFragments(f, kFragmentAbsoluteCharge) = fragment.chargeSum;
            molecule.MoleculeFragments(f, kFragmentMass) = fragment.mass;
            molecule.MoleculeFragments(f, kFragmentSignedAtomCount) = fragment.count;
            molecule.MoleculeFragments(f, kFragmentLabel) = fragment.label;
            values.MinFragmentMass = std::min(values.MinFragmentMass, fragment.mass);
            values.MaxFragmentMass = std::max(values.MaxFragmentMass, fragment.mass);
        }
        values.FragmentRowCursor = f + 1;
        ComputeFragmentColumns(*run_);
        RegisterFragmentTypes(*run_);
    }

    const Cell& Signature(long k) const { return run_->FragmentPercents(0, k); }
    double Count(long row, long k) const { return run_->FragmentCounts(row, k).Number(); }
    double Percent(long row, long k) const { return run_->FragmentPercents(row, k).Number(); }
    std::string Label(long k) const {
        return run_->FragmentPercents(FragmentLabelRow(Molecules()), k).Text();
    }
    std::string Specimen(long k) const {
        return run_->FragmentPercents(FragmentSpecimenRow(Molecules()), k).Text();
    }
};

TEST(FragmentSignatureRule, MassTimesSignedCountRoundedHalfUpToOneDecimal) {
    const struct {
        double mass, count, signature;
    } cases[] = {
        {15.04, 4, 60.2},   {15.04, -4, -60.2},  // -601.6 + 0.5 = -601.1, whose Int is -602
        {17.01, -2, -34.0}, {1.25, 1, 1.3},      // 12.5 + 0.5 = 13
        {1.25, -1, -1.2},                        // -12.5 + 0.5 = -12
        {0.0, 5, 0.0},      {30.0, 0, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(FragmentSignature(c.mass, c.count), c.signature)
            << c.mass << " x " << c.count;
}

// Three fragments of masses 30, 40 and 50 (molar mass 120) with charge sums
// 0.2, 0.3 and 0.5, total absolute charge 1: mean mass 40, mass spread
// sqrt(200 / 2) = 10, charge spread sqrt((0.64 + 0.49 + 0.25) / 2).
TEST_F(FragmentRegistry, ColumnsOfThreeFragments) {
    Describe(1, {{0.2, 30, 3, "A"}, {0.3, 40, 4, "B"}, {0.5, 50, 5, "C"}}, 120.0, 6, 1.0);
    EXPECT_EQ(Column(181).Number(), 3.0);
    EXPECT_EQ(Column(57).Number(), 2.0);
    EXPECT_EQ(Column(292).Number(), 40.0);
    EXPECT_EQ(Column(58).Number(), 30.0);
    EXPECT_EQ(Column(182).Number(), 50.0);
    EXPECT_DOUBLE_EQ(Column(235).Number(), 100.0 * 50 / 120);
    EXPECT_DOUBLE_EQ(Column(298).Number(), 40.0 / 11.0);
    EXPECT_DOUBLE_EQ(Column(299).Number(), 1.0 / (1.0 + std::sqrt(0.69)));
    EXPECT_EQ(run_->Molecule.Fragments.FragmentRowCursor, 3);
    EXPECT_EQ(run_->Molecule.MoleculeFragments(1, kFragmentFileName).Text(), "m1.out");
}

// The mean fragment mass is held in single precision: 100 / 3 differs from
// the double quotient in the eighth digit.
TEST_F(FragmentRegistry, TheMeanFragmentMassIsASingle) {
    Describe(1, {{0.1, 30, 3, "A"}, {0.1, 30, 3, "A"}, {0.1, 40, 4, "B"}}, 100.0);
    const Cell mean = Column(292);
    EXPECT_EQ(mean.GetKind(), Cell::Kind::Single);
    EXPECT_EQ(mean.Number(), static_cast<double>(100.0f / 3.0f));
    EXPECT_NE(mean.Number(), 100.0 / 3.0);
}

TEST_F(FragmentRegistry, OneFragmentHasNoSpread) {
    Describe(1, {{0.8, 46.07, 9, "C2H6O"}}, 46.07, 3, 0.8);
    EXPECT_EQ(Column(181).Number(), 1.0);
    EXPECT_EQ(Column(57).Number(), 3.0);
    EXPECT_EQ(Column(298).Number(), static_cast<double>(46.07f));
    EXPECT_EQ(Column(299).Number(), 0.8);
    EXPECT_EQ(Count(1, 1), 1.0);
}

// Two methyl groups are one type: one column, count 2, the percent from their
// summed mass, Round4HalfUp((100 x 30.08 + 1) / 47.09) = 63.8989; the
// hydroxyl with its polar hydrogen, (1701 + 1) / 47.09 = 36.14355.., 36.1436.
TEST_F(FragmentRegistry, FragmentsOfOneTypeAreCountedTogether) {
    Describe(1, {kMethyl, kPolarHydroxyl, kMethyl}, 47.09);
    EXPECT_DOUBLE_EQ(Signature(1).Number(), 60.2);
    EXPECT_DOUBLE_EQ(Signature(2).Number(), -34.0);
    EXPECT_TRUE(Signature(3).IsEmpty());
    EXPECT_EQ(Count(1, 1), 2.0);
    EXPECT_NEAR(Percent(1, 1), 63.8989, 1e-12);
    EXPECT_EQ(Count(1, 2), 1.0);
    EXPECT_NEAR(Percent(1, 2), 36.1436, 1e-12);
    EXPECT_EQ(Label(1), "CH3");
    EXPECT_EQ(Label(2), "OH");
    EXPECT_EQ(Specimen(1), "m1.out");
    for (long f = 1; f <= 3; ++f)
        EXPECT_EQ(run_->Molecule.MoleculeFragments(f, kFragmentMass).Number(), 0.0) << f;
}

// The same formula with and without a polar hydrogen: two types of opposite
// signatures.
TEST_F(FragmentRegistry, APolarHydrogenMakesATypeOfItsOwn) {
    Describe(1, {{0.5, 17.01, 2, "OH"}, kPolarHydroxyl}, 34.02);
    EXPECT_DOUBLE_EQ(Signature(1).Number(), 34.0);
    EXPECT_DOUBLE_EQ(Signature(2).Number(), -34.0);
    EXPECT_EQ(Count(1, 1), 1.0);
    EXPECT_EQ(Count(1, 2), 1.0);
}

// Columns follow first appearance over the run; a type first met in the
// prediction molecule gets a column in which the calibration rows keep 0, and
// a type's specimen is the molecule that registered it, even when a later
// one holds more of it.
TEST_F(FragmentRegistry, TypesTakeColumnsInOrderOfFirstAppearance) {
    const Fragment water = {0.6, 18.02, 3, "H2O"};
    const Fragment chlorine = {0.1, 35.45, 1, "Clatom"};
    Describe(1, {kMethyl}, 15.04);
    Describe(2, {water, kMethyl, kMethyl}, 48.1);
    Describe(3, {chlorine, kMethyl}, 50.49);

    EXPECT_EQ(Label(1), "CH3");
    EXPECT_EQ(Label(2), "H2O");
    EXPECT_EQ(Label(3), "Clatom");
    EXPECT_TRUE(Signature(4).IsEmpty());
    EXPECT_EQ(Specimen(1), "m1.out");
    EXPECT_EQ(Specimen(2), "m2.out");
    EXPECT_EQ(Specimen(3), "m3.out");

    EXPECT_EQ(Count(1, 1), 1.0);
    EXPECT_EQ(Count(2, 1), 2.0);
    EXPECT_EQ(Count(3, 1), 1.0);
    EXPECT_EQ(Count(2, 2), 1.0);
    for (long row : {1L, 2L}) {
        EXPECT_EQ(Count(row, 3), 0.0);
        EXPECT_EQ(Percent(row, 3), 0.0);
    }
    EXPECT_EQ(Count(1, 2), 0.0);
    EXPECT_EQ(Count(3, 2), 0.0);
    EXPECT_EQ(Count(3, 3), 1.0);
    // (100 x 35.45 + 1) / 50.49 = 70.23172..
    EXPECT_NEAR(Percent(3, 3), 70.2317, 1e-12);
    // A type that is the whole molecule: (100 x 15.04 + 1) / 15.04.
    EXPECT_NEAR(Percent(1, 1), 100.0665, 1e-12);
}

// With every column taken, a new type leaves no trace, a known one is still
// counted, and column 501 stays untouched.
TEST_F(FragmentRegistry, BeyondFiveHundredTypesNewOnesAreDropped) {
    const long molecules = Molecules();
    for (long k = 1; k <= kMaxFragmentColumns; ++k) {
        run_->FragmentPercents(0, k) = 1000.0 + static_cast<double>(k);
        run_->FragmentPercents(FragmentLabelRow(molecules), k) = "T" + std::to_string(k);
    }
    // A fragment of signature 1250 (mass 125, count 10), known as column 250,
    // after a new type.
    Describe(1, {kMethyl, {0.2, 125.0, 10, "known"}}, 140.04);
    EXPECT_EQ(Count(1, 250), 1.0);
    EXPECT_NEAR(Percent(1, 250), 89.2674, 1e-12);  // 12501 / 140.04 = 89.26735..
    for (long k = 1; k <= kMaxFragmentColumns; ++k) {
        EXPECT_EQ(run_->FragmentPercents(0, k).Number(), 1000.0 + static_cast<double>(k));
        EXPECT_EQ(Label(k), "T" + std::to_string(k));
        EXPECT_EQ(Count(1, k), k == 250 ? 1.0 : 0.0) << k;
    }
    for (long r = 0; r <= FragmentSpecimenRow(molecules); ++r) {
        const Cell& cell = run_->FragmentPercents(r, 501);
        EXPECT_TRUE(cell.IsEmpty() || cell.Number() == 0.0) << r;
    }
    EXPECT_EQ(Count(1, 501), 0.0);
}

// Until fragments are described (the cursor still at its reset 0) there is
// nothing to count: no division by the fragment count, nothing registered.
TEST_F(FragmentRegistry, WithoutDescribedFragmentsNothingIsDividedOrRegistered) {
    run_->Molecule = MoleculeModel{};
    run_->MoleculeIndex = 1;
    run_->Molecule.Composition.MolarMass = 46.07;
    ComputeFragmentColumns(*run_);
    RegisterFragmentTypes(*run_);
    EXPECT_EQ(Column(181).Number(), 0.0);
    for (long c : {57L, 292L, 298L, 299L}) EXPECT_TRUE(Column(c).IsEmpty()) << c;
    EXPECT_TRUE(Signature(1).IsEmpty());
    for (long k = 1; k <= 501; ++k) EXPECT_EQ(Count(1, k), 0.0);
}

// A molecule whose bonds form no fragment: the description still describes
// its empty row 1, so n is 1, and the row's signature 0 registers nothing.
TEST_F(FragmentRegistry, AnEmptyDescribedRowRegistersNothing) {
    Describe(1, {{0.0, 0.0, 0, ""}}, 46.07, 3, 0.8);
    EXPECT_EQ(Column(181).Number(), 1.0);
    EXPECT_EQ(Column(57).Number(), 3.0);
    EXPECT_TRUE(Signature(1).IsEmpty());
    EXPECT_EQ(Count(1, 1), 0.0);
}

}  // namespace
}  // namespace talmiro
