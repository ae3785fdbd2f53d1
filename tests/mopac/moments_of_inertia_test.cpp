#include "mopac/moments_of_inertia.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry_test_support.h"

namespace talmiro {
namespace {

using testing::kC;

class MomentsOfInertia : public testing::HandBuiltMolecule {};

TEST_F(MomentsOfInertia, TwoAtomsOnTheXAxis) {
    Add(kC, -1.0, 0.0, 0.0);
    Add(kC, 1.0, 0.0, 0.0);
    for (long k : {1L, 2L}) run_->Molecule.AtomTable(k, kAtomMass) = 12.0;
    run_->Molecule.Composition.MolarMass = 24.0;
    SetColumn(62, 96.0);
    ComputeMomentsOfInertia(*run_);
    EXPECT_EQ(Value(71), 0.0);
    EXPECT_EQ(Value(72), 24.0);
    EXPECT_EQ(Value(73), 24.0);
    EXPECT_EQ(Value(301), 1.0);
    EXPECT_EQ(Value(368), 0.0);
    EXPECT_EQ(Value(369), 1.0);
    EXPECT_EQ(Value(370), 1.0);
    EXPECT_EQ(Value(371), 0.0);
    EXPECT_EQ(Value(372), 0.5);
    EXPECT_EQ(Value(373), 0.5);
}

// Six equal masses at +-1 on the three axes: every moment is 4m.
TEST_F(MomentsOfInertia, ThreeEqualMomentsHaveNoSpread) {
    for (double s : {-1.0, 1.0}) {
        Add(kC, s, 0.0, 0.0);
        Add(kC, 0.0, s, 0.0);
        Add(kC, 0.0, 0.0, s);
    }
    SetColumn(62, 1.0);
    ComputeMomentsOfInertia(*run_);
    EXPECT_DOUBLE_EQ(Value(71), 4 * 12.01);
    EXPECT_DOUBLE_EQ(Value(72), 4 * 12.01);
    EXPECT_DOUBLE_EQ(Value(73), 4 * 12.01);
    EXPECT_EQ(Value(301), 0.0);
    EXPECT_DOUBLE_EQ(Value(368), std::sqrt(4 * 12.01 / (6 * 12.01)));
}

// A lone atom at the origin has no moment to divide by; a molar mass of 0
// and a missing or zero surface leave their radii of gyration Empty.
TEST_F(MomentsOfInertia, ZeroDivisorsAndMissingInputsLeaveColumnsEmpty) {
    Add(kC, 0.0, 0.0, 0.0);
    run_->Molecule.Composition.MolarMass = 0.0;
    ComputeMomentsOfInertia(*run_);
    EXPECT_EQ(Value(71), 0.0);
    for (long column : {301L, 368L, 369L, 370L, 371L, 372L, 373L})
        EXPECT_TRUE(Column(column).IsEmpty()) << column;

    SetUp();
    Add(kC, 1.0, 2.0, 0.0);
    SetColumn(62, 0.0);
    ComputeMomentsOfInertia(*run_);
    // Ixx = 4m, Iyy = m, Izz = 5m.
    EXPECT_NEAR(Value(301), std::sqrt(25.0 - 1.0) / 5.0, 1e-12);
    EXPECT_NEAR(Value(368), 2.0, 1e-12);
    for (long column : {371L, 372L, 373L}) EXPECT_TRUE(Column(column).IsEmpty()) << column;
}

}  // namespace
}  // namespace talmiro
