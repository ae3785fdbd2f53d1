#include "common/heavy_atoms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/element_parameters.h"
#include "common/element_recognition.h"
#include "support/heavy_pair_cases.h"

namespace talmiro {
namespace {

TEST(HeavyAtoms, MassAboveTenIsHeavy) {
    EXPECT_FALSE(IsHeavyAtomMass(1.01));  // H
    EXPECT_FALSE(IsHeavyAtomMass(6.94));  // Li
    EXPECT_FALSE(IsHeavyAtomMass(9.01));  // Be
    EXPECT_FALSE(IsHeavyAtomMass(10.0));
    EXPECT_TRUE(IsHeavyAtomMass(10.81));  // B
    EXPECT_TRUE(IsHeavyAtomMass(12.01));
    EXPECT_TRUE(IsHeavyAtomMass(100.0));  // an element outside the table
}

// Every mass an AtomTable row can hold: the element table's 63, the default
// of an unknown element, and 0 in a row no coordinate record filled.
std::vector<double> EveryAtomMass() {
    std::vector<double> masses{kDefaultElementMass, 0.0};
    for (const ElementParameters& entry : ElementParameterTable) masses.push_back(entry.Mass);
    return masses;
}

// The steps compare a mass with the two bounds in either direction; on every
// mass a row can hold the directions agree (no mass is 2 or 10 exactly), so
// one predicate serves each bound.  The two bounds themselves differ exactly
// on lithium and beryllium, which are neither hydrogen nor heavy.
TEST(HeavyAtoms, EachBoundDecidesAlikeInEitherDirectionAndTheyDifferOnLiAndBe) {
    std::vector<double> between;
    for (const double m : EveryAtomMass()) {
        SCOPED_TRACE(std::to_string(m));
        EXPECT_EQ(m < kHeavyAtomMassBound, !IsHeavyAtomMass(m));
        EXPECT_EQ(m <= kHeavyAtomMassBound, !IsHeavyAtomMass(m));
        EXPECT_EQ(m <= kHydrogenMassBound, IsHydrogenMass(m));
        EXPECT_EQ(m > kHydrogenMassBound, !IsHydrogenMass(m));
        // No mass lies between hydrogen's and lithium's: a bound of 5 would
        // decide as IsHydrogenMass too.
        EXPECT_EQ(m > 5.0, !IsHydrogenMass(m));
        if (m != 0.0) {
            EXPECT_EQ(IsHydrogenMass(m), ElementByMass(m) == Element::H);
        }
        if (!IsHydrogenMass(m) && !IsHeavyAtomMass(m)) between.push_back(m);
    }
    EXPECT_EQ(between, (std::vector<double>{6.94, 9.01}));
}

// A pair is heavy when the product of its two table masses, in single
// precision, lies above the bound; the cases lie on either side of it.
TEST(HeavyAtoms, HeavyPairsByTheProductOfTheirMasses) {
    for (const testing::HeavyPairCase& c : testing::kHeavyPairCases) {
        SCOPED_TRACE(c.pair);
        const float product = static_cast<float>(c.massJ * c.massI);
        EXPECT_EQ(product > kHeavyPairMassProduct, c.heavy);
        EXPECT_EQ(product < kHeavyPairMassProduct, !c.heavy);
    }
}

TEST(HeavyAtoms, NumbersTheHeavyAtomsInAtomOrder) {
    Table2<double> atoms("AtomTable", kMaxAtoms, 8);
    const double masses[] = {1.01, 12.01, 6.94, 16.00, 1.01, 9.01, 32.07};
    for (long k = 1; k <= 7; ++k) atoms(k, kAtomMass) = masses[k - 1];
    const HeavyAtomNumbering heavy = NumberHeavyAtoms(atoms, 7);
    EXPECT_EQ(heavy.Count, 3);
    EXPECT_EQ(heavy.NumberOfAtom[2], 1);
    EXPECT_EQ(heavy.NumberOfAtom[3], 0);
    EXPECT_EQ(heavy.NumberOfAtom[4], 2);
    EXPECT_EQ(heavy.NumberOfAtom[7], 3);
    EXPECT_EQ(heavy.AtomOfNumber[1], 2);
    EXPECT_EQ(heavy.AtomOfNumber[2], 4);
    EXPECT_EQ(heavy.AtomOfNumber[3], 7);
    // Atoms beyond the given count, or beyond the table, are not numbered.
    EXPECT_EQ(NumberHeavyAtoms(atoms, 3).Count, 1);
    EXPECT_EQ(NumberHeavyAtoms(atoms, 500).Count, 3);
}

}  // namespace
}  // namespace talmiro
