#include "topology/radius_pair_sums.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/run_state.h"
#include "support/hand_built_molecule.h"

namespace talmiro {
namespace {

using testing::AddAtom;

// C at the origin, H 1.0 along x, S 2.0 along y, Se 3.0 along z: radius
// classes 3, 1, 4 and none (Se's 1.9 sits on a bound).
TEST(RadiusEntropyAndPairSums, FourAtomsWhoseDistancesAreKnown) {
    auto run = testing::MakeMoleculeRun();
    AddAtom(*run, "C", 0, 0, 0, -0.2);
    AddAtom(*run, "H", 1, 0, 0, 0.1);
    AddAtom(*run, "S", 0, 2, 0, -0.3);
    AddAtom(*run, "Se", 0, 0, 3, 0.4);
    ComputeRadiusEntropyAndPairSums(*run);
    const auto value = [&run](long c) { return run->DescriptorTable(1, c).Number(); };

    // Three classes of one atom each, shares over all four atoms.
    const double entropy = -3 * 0.25 * std::log(0.25);
    EXPECT_DOUBLE_EQ(value(435), entropy);
    EXPECT_DOUBLE_EQ(value(414), 0.75);

    // Squared distances: C-H 1, C-S 4, C-Se 9, H-S 5, H-Se 10, S-Se 13.
    // Bonded: C-H (1 < 2.9/1.87), C-S (2 < 3.5/1.6); not H-S (sqrt 5 >
    // 3.0/1.6), C-Se (3 > 3.6/1.6), nor the others.
    const double mC = 12.01, mH = 1.01, mS = 32.07, mSe = 78.96;
    const double ch = mC * mH / 1, cs = mC * mS / 4;
    EXPECT_DOUBLE_EQ(value(305),
                     ch + cs + mC * mSe / 9 + mH * mS / 5 + mH * mSe / 10 + mS * mSe / 13);
    EXPECT_DOUBLE_EQ(value(306), ch + cs);
    const double qch = 0.3 / 1, qcs = 0.1 / 4;
    EXPECT_DOUBLE_EQ(value(307), qch + qcs + 0.6 / 9 + 0.4 / 5 + 0.3 / 10 + 0.7 / 13);
    EXPECT_DOUBLE_EQ(value(308), qch + qcs);
}

// One class only: no spread; two atoms on one spot add no pair term.
TEST(RadiusEntropyAndPairSums, OneClassAndCoincidentAtoms) {
    auto run = testing::MakeMoleculeRun();
    AddAtom(*run, "C", 0, 0, 0, 0.1);
    AddAtom(*run, "C", 1.5, 0, 0, 0.1);
    AddAtom(*run, "C", 1.5, 0, 0, -0.1);
    ComputeRadiusEntropyAndPairSums(*run);
    EXPECT_EQ(run->DescriptorTable(1, 435).Number(), 0.0);
    EXPECT_EQ(run->DescriptorTable(1, 414).Number(), 0.0);
    EXPECT_FALSE(run->DescriptorTable(1, 414).IsEmpty());
    // Two C-C pairs at 1.5 (bonded: 1.5 < 3.4/1.87); equal charges add 0.
    EXPECT_DOUBLE_EQ(run->DescriptorTable(1, 305).Number(), 2 * 12.01 * 12.01 / 2.25);
    EXPECT_DOUBLE_EQ(run->DescriptorTable(1, 306).Number(), 2 * 12.01 * 12.01 / 2.25);
    EXPECT_DOUBLE_EQ(run->DescriptorTable(1, 307).Number(), 0.2 / 2.25);
}

// One atom: ln 1 = 0 leaves the normalised entropy Empty.
TEST(RadiusEntropyAndPairSums, OneAtomHasNoNormalisedEntropy) {
    auto run = testing::MakeMoleculeRun();
    AddAtom(*run, "C", 0, 0, 0);
    ComputeRadiusEntropyAndPairSums(*run);
    EXPECT_EQ(run->DescriptorTable(1, 435).Number(), 0.0);
    EXPECT_TRUE(run->DescriptorTable(1, 414).IsEmpty());
    EXPECT_EQ(run->DescriptorTable(1, 305).Number(), 0.0);
}

// Strictly closer than (Ri + Rj) / t, t = 1.6 when a radius is above 1.78.
TEST(GeometricBondTest, StrictLimitWithTheDivisorOfTheLargerAtoms) {
    struct Case {
        const char* a;
        const char* b;
        double t;
    };
    auto run = testing::MakeMoleculeRun();
    for (const Case& c : {Case{"C", "H", 1.87}, Case{"C", "C", 1.87}, Case{"C", "S", 1.6},
                          Case{"Cl", "C", 1.87}, Case{"Br", "H", 1.6}}) {
        SCOPED_TRACE(std::string(c.a) + "-" + c.b);
        const double limit =
            (testing::ParametersOf(c.a).Radius + testing::ParametersOf(c.b).Radius) / c.t;
        for (double d : {limit - 1e-9, limit, limit + 1e-9}) {
            testing::NextMolecule(*run, 1);
            AddAtom(*run, c.a, 0, 0, 0);
            AddAtom(*run, c.b, d, 0, 0);
            EXPECT_EQ(GeometricBondTest(*run, 1, 2), d < limit);
            EXPECT_EQ(GeometricBondTest(*run, 2, 1), d < limit);
        }
    }
}

}  // namespace
}  // namespace talmiro
