#include "common/heavy_atoms.h"

#include <gtest/gtest.h>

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
