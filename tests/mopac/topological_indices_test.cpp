#include "mopac/topological_indices.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry_test_support.h"

namespace talmiro {
namespace {

using testing::kC;
using testing::kH;
using testing::kLi;
using testing::kS;

class TopologicalIndices : public testing::HandBuiltMolecule {
protected:
    double Connection(long a, long b) const { return run_->Molecule.HeavyAtomConnections(a, b); }
    double Distance(long a, long b) const { return run_->Molecule.TopologicalDistances(a, b); }
};

TEST(TestGeometricBond, BondsUpToTheRadiusSumOverTheDivisor) {
    EXPECT_TRUE(TestGeometricBond(1.70, 1.70, 1.81));
    EXPECT_FALSE(TestGeometricBond(1.70, 1.70, 1.82));
    EXPECT_TRUE(TestGeometricBond(1.70, 1.52, (1.70 + 1.52) / 1.87));  // at the limit
    // Sulphur's radius 1.8 exceeds 1.78: the divisor is 1.6, the limit 2.1875.
    EXPECT_TRUE(TestGeometricBond(1.70, 1.80, 2.18));
    EXPECT_FALSE(TestGeometricBond(1.70, 1.80, 2.19));
    EXPECT_TRUE(TestGeometricBond(1.85, 1.70, 2.2));
}

TEST_F(TopologicalIndices, CarbonsAreBondedAt181ButNotAt182) {
    Add(kC, 0.0, 0.0, 0.0);
    Add(kC, 1.81, 0.0, 0.0);
    ComputeTopologicalIndices(*run_);
    EXPECT_EQ(Connection(1, 2), 1.0);
    EXPECT_EQ(Connection(2, 1), 1.0);

    SetUp();
    Add(kC, 0.0, 0.0, 0.0);
    Add(kC, 0.0, 1.82, 0.0);
    ComputeTopologicalIndices(*run_);
    EXPECT_EQ(Connection(1, 2), 0.0);

    SetUp();
    Add(kC, 0.0, 0.0, 0.0);
    Add(kS, 0.0, 0.0, 2.18);
    ComputeTopologicalIndices(*run_);
    EXPECT_EQ(Connection(1, 2), 1.0);
}

// C1-C2-C3 with 1.54 A bonds, the end carbons 2.5 A apart; a hydrogen
// between them in atom order does not take a heavy-atom number.
TEST_F(TopologicalIndices, TheBentThreeCarbonChain) {
    const double x3 = 6.25 / 3.08;  // |C1 C3| = 2.5, |C2 C3| = 1.54
    Add(kC, 0.0, 0.0, 0.0);
    Add(kH, -0.6, 0.9, 0.0);
    Add(kC, 1.54, 0.0, 0.0);
    Add(kC, x3, std::sqrt(6.25 - x3 * x3), 0.0);
    ComputeTopologicalIndices(*run_);

    EXPECT_EQ(Connection(1, 2), 1.0);
    EXPECT_EQ(Connection(2, 3), 1.0);
    EXPECT_EQ(Connection(1, 3), 0.0);
    EXPECT_EQ(Connection(1, kHeavyAtomNeighbours), 1.0);
    EXPECT_EQ(Connection(2, kHeavyAtomNeighbours), 2.0);
    EXPECT_EQ(Connection(3, kHeavyAtomNeighbours), 1.0);
    EXPECT_EQ(Connection(4, kHeavyAtomNeighbours), 0.0);
    EXPECT_EQ(Distance(1, 3), 2.0);
    EXPECT_EQ(Distance(3, 1), 2.0);
    EXPECT_EQ(Distance(2, 2), 0.0);
    EXPECT_EQ(Distance(1, kHeavyAtomDistanceSum), 3.0);
    EXPECT_EQ(Distance(2, kHeavyAtomDistanceSum), 2.0);
    EXPECT_EQ(Distance(3, kHeavyAtomDistanceSum), 3.0);

    const double entropy = std::log(3.0) - (2.0 / 3.0) * std::log(2.0);
    EXPECT_EQ(Value(51), 2.0);
    EXPECT_EQ(Value(52), 0.0);
    EXPECT_NEAR(Value(374), std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(Value(375), std::sqrt(2.0) / 3.0, 1e-12);
    EXPECT_EQ(Value(378), 2.0);
    EXPECT_NEAR(Value(379), 2.0 / 3.0, 1e-12);
    EXPECT_EQ(Value(380), 4.0);
    EXPECT_NEAR(Value(381), 4.0 / 3.0, 1e-12);
    EXPECT_NEAR(Value(382), 1.0 / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(Value(383), 1.0 / std::sqrt(2.0) / 3.0, 1e-12);
    EXPECT_EQ(Value(384), 4.0);
    EXPECT_NEAR(Value(385), 4.0 / 3.0, 1e-12);
    EXPECT_EQ(Value(386), 2.5);
    EXPECT_NEAR(Value(387), 2.5 / 3.0, 1e-12);
    EXPECT_NEAR(Value(388), 2.0 / std::sqrt(3.0), 1e-12);
    EXPECT_NEAR(Value(389), 2.0 / std::sqrt(3.0) / 3.0, 1e-12);
    EXPECT_EQ(Value(390), 5.0);
    EXPECT_NEAR(Value(391), 5.0 / 3.0, 1e-12);
    EXPECT_NEAR(Value(438), entropy, 1e-12);
    EXPECT_NEAR(Value(439), entropy, 1e-12);
    EXPECT_NEAR(run_->Molecule.SurfaceTopology.DistanceSumConnectivity.Number(),
                2.0 / std::sqrt(6.0), 1e-12);
}

TEST_F(TopologicalIndices, ASingleHeavyAtomGivesZeros) {
    Add(kC, 0.0, 0.0, 0.0);
    Add(kH, 1.09, 0.0, 0.0);
    Add(kH, -0.36, 1.03, 0.0);
    ComputeTopologicalIndices(*run_);
    EXPECT_EQ(Value(51), 0.0);
    for (long column = 374; column <= 391; ++column) {
        if (column == 376 || column == 377) continue;  // the bond counts' columns
        EXPECT_EQ(Column(column).GetKind(), Cell::Kind::Double) << column;
        EXPECT_EQ(Value(column), 0.0) << column;
    }
    EXPECT_EQ(Value(438), 0.0);
    EXPECT_EQ(Value(439), 0.0);
}

// Without a heavy atom the per-heavy-atom columns have no divisor.
TEST_F(TopologicalIndices, NoHeavyAtomLeavesThePerAtomColumnsEmpty) {
    Add(kH, 0.0, 0.0, 0.0);
    Add(kH, 0.74, 0.0, 0.0);
    ComputeTopologicalIndices(*run_);
    for (long column : {375L, 379L, 381L, 383L, 385L, 387L, 389L, 391L})
        EXPECT_TRUE(Column(column).IsEmpty()) << column;
    for (long column : {51L, 52L, 374L, 378L, 380L, 382L, 384L, 386L, 388L, 390L, 438L, 439L})
        EXPECT_EQ(Value(column), 0.0) << column;
}

// Two ethane skeletons 20 A apart: the pairs across the pieces keep
// distance 0 and count only in the number of pairs of column 438.
TEST_F(TopologicalIndices, UnconnectedPiecesAddNothingAcross) {
    Add(kC, 0.0, 0.0, 0.0);
    Add(kC, 1.54, 0.0, 0.0);
    Add(kC, 20.0, 0.0, 0.0);
    Add(kC, 21.54, 0.0, 0.0);
    ComputeTopologicalIndices(*run_);
    EXPECT_EQ(Distance(1, 3), 0.0);
    EXPECT_EQ(Distance(2, 4), 0.0);
    EXPECT_EQ(Distance(1, kHeavyAtomDistanceSum), 1.0);
    EXPECT_EQ(Value(384), 2.0);
    EXPECT_EQ(Value(386), 2.0);
    EXPECT_EQ(Value(390), 2.0);
    EXPECT_EQ(Value(374), 2.0);
    EXPECT_EQ(Value(378), 0.0);
    EXPECT_NEAR(Value(438), std::log(3.0) / 3.0, 1e-12);  // p1 = 2 of 6 pairs
    EXPECT_EQ(Value(439), 0.0);                           // every sum is 1
    EXPECT_EQ(run_->Molecule.SurfaceTopology.DistanceSumConnectivity.Number(), 2.0);
}

// Methylcyclobutane: each ring diagonal adds one distance-2 term, with the
// larger degree of its two common neighbours.
TEST_F(TopologicalIndices, AFourMemberedRingCountsEachDiagonalOnce) {
    Add(kC, 0.0, 0.0, 0.0);  // degree 3
    Add(kC, 1.55, 0.0, 0.0);
    Add(kC, 1.55, 1.55, 0.0);
    Add(kC, 0.0, 1.55, 0.0);
    Add(kC, -1.1, -1.1, 0.0);  // the methyl carbon
    ComputeTopologicalIndices(*run_);
    // Pairs at distance 2: C2-C4 (middle C1, degree 3, over C3, degree 2),
    // C1-C3 (middles of degree 2), C5-C2 and C5-C4 (middle C1).
    EXPECT_EQ(Value(378), 8.0);
    EXPECT_NEAR(Value(382), 2.0 / std::sqrt(12.0) + 2.0 / std::sqrt(6.0), 1e-12);
    EXPECT_EQ(Value(380), 6.0 + 4.0 + 4.0 + 6.0 + 3.0);
    EXPECT_NEAR(Value(374), 2.0 / std::sqrt(6.0) + 1.0 + 1.0 / std::sqrt(3.0), 1e-12);
    EXPECT_EQ(Value(51), 3.0);
    // d: four ring bonds and the methyl bond 1, four pairs 2, C5-C3 3.
    EXPECT_EQ(Value(384), 5.0 + 8.0 + 3.0);
}

// Lithium (mass 6.94) is not heavy: it takes no heavy-atom number, so the
// connections, the neighbour counts and the distances all speak of the
// same three carbons, although its radius (1.82) would bond it to C1.
TEST_F(TopologicalIndices, LithiumTakesNoHeavyAtomNumber) {
    Add(kC, 0.0, 0.0, 0.0);
    Add(kLi, 0.0, 0.0, 2.0);
    Add(kC, 1.54, 0.0, 0.0);
    Add(kC, 3.08, 0.0, 0.0);
    ComputeTopologicalIndices(*run_);
    EXPECT_EQ(Connection(1, 2), 1.0);
    EXPECT_EQ(Connection(2, 3), 1.0);
    EXPECT_EQ(Connection(1, kHeavyAtomNeighbours), 1.0);
    EXPECT_EQ(Connection(2, kHeavyAtomNeighbours), 2.0);
    EXPECT_EQ(Connection(3, kHeavyAtomNeighbours), 1.0);
    EXPECT_EQ(Connection(4, kHeavyAtomNeighbours), 0.0);
    EXPECT_EQ(Value(51), 2.0);
    EXPECT_EQ(Value(52), 0.0);
    EXPECT_EQ(Value(384), 4.0);
    EXPECT_NEAR(Value(385), 4.0 / 3.0, 1e-12);
}

}  // namespace
}  // namespace talmiro
