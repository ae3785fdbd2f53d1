// The centroid, exposed-atom and charge-class columns and the water and
// octanol likeness on hand-built molecules, every expectation worked out by
// hand from the coordinates, connections and charges the test gives.

#include "shape/shape_charges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "shape/charge_similarity.h"
#include "shape_model.h"
#include "support/run_tables.h"

namespace talmiro {
namespace {

struct ClassCase {
    double charge;
    int charged;
};

TEST(ChargeClass, ABoundBelongsToTheClassAboveIt) {
    const std::vector<ClassCase> cases = {
        {-5.0, 1},   {-0.5251, 1}, {-0.525, 2}, {-0.2501, 2}, {-0.25, 3},  {-0.1001, 3},
        {-0.1, 4},   {-1e-9, 4},   {0.0, 5},    {-0.0, 5},    {0.0849, 5}, {0.085, 6},
        {0.11, 7},   {0.135, 8},   {0.16, 9},   {0.185, 10},  {0.21, 11},  {0.2349, 11},
        {0.235, 12}, {0.2849, 12}, {0.285, 13}, {3.0, 13},
    };
    for (const ClassCase& c : cases) EXPECT_EQ(ChargeClassOf(c.charge), c.charged) << c.charge;
}

struct BinCase {
    double lo, hi, charge;
    int bin;
};

TEST(ChargeBin, BoundariesGoToTheLowerBinAndTheTopEndToBinTen) {
    const std::vector<BinCase> cases = {
        // Range -1..1, width 0.2: -1 opens bin 1; -0.8 closes bin 1 (the
        // lower of the two bins it bounds); 0.1 lies in bin 6.
        {-1.0, 1.0, -1.0, 1},
        {-1.0, 1.0, -0.8, 1},
        {-1.0, 1.0, 0.1, 6},
        {-1.0, 1.0, 1.0, 10},
        {-1.0, 1.0, 1.0001, 0},
        {-1.0, 1.0, -1.0001, 0},
        // -0.9632..0.3094: ten widths of 0.12726 fall short of 1.2726 by
        // rounding, so the top end fits no bin by the bin test; it is within
        // the range and goes into bin 10.
        {-0.9632, 0.3094, 0.3094, 10},
        {-0.9632, 0.3094, -0.9632, 1},
        // The water and octanol range of a molecule inside it:
        // -0.6188..0.3094, width 0.09282; 0 lies in bin 7
        // (-0.06188..0.03094).
        {-0.6188, 0.3094, 0.0, 7},
        {-0.6188, 0.3094, 0.3094, 10},
    };
    for (const BinCase& c : cases)
        EXPECT_EQ(ChargeBinOf(c.charge, ChargeRange{c.lo, c.hi}), c.bin)
            << c.lo << " " << c.hi << " " << c.charge;
}

// -sum p ln p over bin counts, p = count / total.
double Entropy(const std::vector<long>& counts, double total) {
    double h = 0.0;
    for (long c : counts) h -= c / total * std::log(c / total);
    return h;
}

// The likeness from the non-empty bin counts of the molecule, of the
// reference and of both together, each over its own total.
double Likeness(const std::vector<long>& molecule, double moleculeTotal,
                const std::vector<long>& reference, double referenceTotal,
                const std::vector<long>& both, double bothTotal) {
    const double hm = Entropy(molecule, moleculeTotal);
    const double hr = Entropy(reference, referenceTotal);
    const double hb = Entropy(both, bothTotal);
    double f1 = (1 + hm) / (1 + hb);
    double f2 = (1 + hr) / (1 + hb);
    if (f1 > 1) f1 = 1 / f1;
    if (f2 > 1) f2 = 1 / f2;
    const double b = static_cast<double>(both.size());
    return f1 * f2 * (static_cast<double>(molecule.size()) / b) *
           (static_cast<double>(reference.size()) / b);
}

double Mean(const std::vector<double>& v) {
    return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

double SampleDeviation(const std::vector<double>& v) {
    const double m = Mean(v);
    double squares = 0.0;
    for (double x : v) squares += (x - m) * (x - m);
    return std::sqrt(squares / static_cast<double>(v.size() - 1));
}

double HalfUp(double x) {
    return std::floor(x * 10000 + 0.5) / 10000;
}

class ShapeCharges : public testing::ShapeModelTest {
protected:
    void SetUp() override {
        ShapeModelTest::SetUp();
        testing::DimensionMoleculeTables(*run_);
        run_->CosmoVolume = 125.0f;
        run_->Molecule.Energy.MolecularDimension1 = 5.0;
    }
    // Heavy atom k's heavy neighbours and hydrogens, as the heavy-atom graph
    // and the orientation leave them.
    void Connections(long k, double neighbours, double hydrogens) {
        run_->Molecule.HeavyAtomConnections(k, kHeavyAtomNeighbours) = neighbours;
        run_->Molecule.HeavyAtomConnections(k, kHeavyAtomHydrogens) = hydrogens;
    }
    double Number(long column) const {
        EXPECT_TRUE(Column(column).IsNumber()) << column;
        return Column(column).Number();
    }
    long ClassCount(long charged) const {
        return static_cast<long>(run_->ChargeClassCounts(1, charged).Number());
    }
    void Compute() { ComputeShapeChargeDescriptors(*run_); }

    // Four carbons in a plane, the first bonded to the other three and to a
    // hydrogen (buried), the others at the periphery, and two hydrogens:
    //   1 C ( 0,    0  )  -0.2    151 = 3, 152 = 1: buried
    //   2 C ( 2,    0  )  -0.3    151 = 1
    //   3 C (-2,    0  )   0      151 = 1, 152 = 1: degree 2, exposed
    //   4 C ( 0,    1  )  -0.525  151 = 1
    //   5 H ( 0.5, -1.5)   0.285
    //   6 H (-0.5,  0.5)   0.1
    // The coordinates sum to 0, so both centroids are the origin.
    void BuildPlanarMolecule() {
        Carbon(0, 0, 0, -0.2);
        Carbon(2, 0, 0, -0.3);
        Carbon(-2, 0, 0, 0.0);
        Carbon(0, 1, 0, -0.525);
        Hydrogen(0.5, -1.5, 0, 0.285);
        Hydrogen(-0.5, 0.5, 0, 0.1);
        Connections(1, 3, 1);
        Connections(2, 1, 0);
        Connections(3, 1, 1);
        Connections(4, 1, 0);
    }
};

TEST_F(ShapeCharges, CentroidBoxAndEccentricityColumnsOfAPlanarMolecule) {
    BuildPlanarMolecule();
    Compute();

    // Distances from the centroid (the origin): 0, 2, 2, 1, sqrt 2.5, sqrt 0.5.
    const std::vector<double> d = {0, 2, 2, 1, std::sqrt(2.5), std::sqrt(0.5)};
    EXPECT_DOUBLE_EQ(Number(67), 2.0);
    EXPECT_NEAR(Number(248), HalfUp(Mean(d)), 1e-12);  // 7.2882 / 6 = 1.2147
    EXPECT_NEAR(Number(294), HalfUp(SampleDeviation(d)), 1e-12);
    EXPECT_NEAR(Number(296), HalfUp(100 * SampleDeviation(d) / Mean(d)), 1e-12);
    EXPECT_DOUBLE_EQ(Number(462), 0.4);  // 2 / 5
    // The exposed atoms 2..6, from their centroid, also the origin.
    const std::vector<double> e = {2, 2, 1, std::sqrt(2.5), std::sqrt(0.5)};
    const double me = Mean(e), se = SampleDeviation(e);
    EXPECT_NEAR(Number(295), HalfUp(se), 1e-12);
    EXPECT_NEAR(Number(297), HalfUp(100 * se / me), 1e-12);
    double cubes = 0;
    for (double x : e) cubes += std::pow((x - me) / (se + 0.0001), 3);
    EXPECT_NEAR(Number(447), 5.0 / (4 * 3) * cubes, 1e-12);
    // The box: x -2..2, y -1.5..1, z flat (its term is 1).  Atoms 2, 3 lie
    // on an x face, 4 and 5 on a y face; atom 6 at (-0.5, 0.5) is 1.5 from
    // the x faces and 0.5 from the y faces: distances 0, 0, 0, 0, 0.5, mean
    // 0.1, deviation sqrt(0.2 / 4).
    EXPECT_DOUBLE_EQ(Number(470), 0.2236);
    // Eccentricities: C1 2 (partner C2, the lower of C2 and C3), C2 and C3
    // 4 (each other), C4 sqrt 5 (partner C2).  Ratios 2/4, 1, 1, sqrt 5 / 4.
    const std::vector<double> r = {0.5, 1, 1, std::sqrt(5.0) / 4};
    EXPECT_NEAR(Number(469), HalfUp(SampleDeviation(r) / Mean(r)), 1e-12);  // 0.3566
    EXPECT_DOUBLE_EQ(Number(469), 0.3566);
}

TEST_F(ShapeCharges, ChargeClassesAndChargeStatisticsOfThePlanarMolecule) {
    BuildPlanarMolecule();
    Compute();

    // Exposed charges -0.3, 0, -0.525, 0.285, 0.1: classes 2, 5, 2, 13, 6.
    const std::vector<long> expected = {0, 0, 2, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0};
    for (long c = 1; c <= 14; ++c) EXPECT_EQ(ClassCount(c), expected[c]) << c;
    // Shares 0.4, 0.2, 0.2, 0.2 in bits.
    EXPECT_NEAR(Number(436), -(0.4 * std::log2(0.4) + 3 * 0.2 * std::log2(0.2)), 1e-12);

    EXPECT_EQ(Number(449), 5);
    EXPECT_DOUBLE_EQ(Number(468), 1.4);
    EXPECT_NEAR(Number(450), 1.21, 1e-12);
    EXPECT_NEAR(Number(451), 0.242, 1e-12);
    EXPECT_NEAR(Number(460), 0.4, 1e-12);  // 0 and 0.1 below 0.18
    // 412 * 0.242 / (125^(1/3) + 2.93)^2 = 99.704 / 7.93^2
    EXPECT_NEAR(Number(452), 99.704 / (7.93 * 7.93), 1e-9);
    // The zero counts as non-negative.
    EXPECT_NEAR(Number(453), 0.385, 1e-12);
    EXPECT_NEAR(Number(454), 0.385 / 3, 1e-12);
    EXPECT_DOUBLE_EQ(Number(455), 0.285);
    EXPECT_NEAR(Number(456), -0.825, 1e-12);
    EXPECT_NEAR(Number(457), -0.4125, 1e-12);
    EXPECT_DOUBLE_EQ(Number(458), 0.525);
    EXPECT_NEAR(Number(459), 1.21, 1e-12);
}

TEST_F(ShapeCharges, AZeroExposedChargeIsBinnedLikeAnyOther) {
    BuildPlanarMolecule();
    Compute();

    // Range -0.6188..0.3094 (water's ends), width 0.09282; bin edges
    // -0.6188, -0.52598, -0.43316, -0.34034, -0.24752, -0.1547, -0.06188,
    // 0.03094, 0.12376, 0.21658, 0.3094.
    // Molecule: -0.3 bin 4, 0 bin 7, -0.525 bin 2, 0.285 bin 10, 0.1 bin 8.
    // Water: -0.6188 bin 1, 0.3094 twice bin 10.
    // Octanol: -0.5611 bin 1, 0.3031 bin 10, 0.1079 twice bin 8, the other
    // fifteen (0.1259 .. 0.1551) bin 9.
    const double water = Likeness({1, 1, 1, 1, 1}, 5, {1, 2}, 3, {1, 1, 1, 1, 1, 3}, 8);
    const double octanol =
        Likeness({1, 1, 1, 1, 1}, 5, {1, 2, 15, 1}, 19, {1, 1, 1, 1, 3, 15, 2}, 24);
    EXPECT_NEAR(Number(441), water, 1e-12);
    EXPECT_NEAR(Number(440), octanol, 1e-12);
    EXPECT_NEAR(Number(442), octanol / (water + 0.001), 1e-12);
    EXPECT_NEAR(Number(215), std::log(125.0) / (0.5 + water), 1e-12);
}

TEST_F(ShapeCharges, WatersOwnChargesAreLikeWater) {
    // A water molecule, hydrogen first: the oxygen (no heavy neighbour, two
    // hydrogens) is exposed with them.
    Hydrogen(0.76, 0.59, 0, 0.3094);
    Atom(16.00, 1.52, 0, 0, 0, -0.6188);
    Hydrogen(-0.76, 0.59, 0, 0.3094);
    Connections(1, 0, 2);
    Compute();

    EXPECT_EQ(Number(449), 3);
    EXPECT_DOUBLE_EQ(Number(441), 1.0);
    EXPECT_DOUBLE_EQ(Number(442), Number(440) / 1.001);
    EXPECT_DOUBLE_EQ(Number(215), std::log(125.0) / 1.5);
    // Water against octanol: -0.6188 bin 1, 0.3094 bin 10, against
    // octanol's bins 1, 8, 9, 10 (1, 2, 15, 1).
    EXPECT_NEAR(Number(440), Likeness({1, 2}, 3, {1, 2, 15, 1}, 19, {2, 2, 15, 3}, 22), 1e-12);
    // One heavy atom: no eccentricity ratio.
    EXPECT_TRUE(Column(469).IsEmpty());
}

TEST_F(ShapeCharges, AFarNegativeChargeKeepsWatersHydrogensInTheTopBin) {
    // A hydroxide-like pair: the charge -0.9632 lowers the range, and the
    // water hydrogens at its top end fit no bin by rounding; they go into
    // bin 10, so water's own histogram keeps both its bins.
    Atom(16.00, 1.52, 0, 0, 0, -0.9632);
    Hydrogen(0.96, 0, 0, 0.3094);
    Connections(1, 0, 1);
    Compute();

    // Range -0.9632..0.3094, width 0.12726.  Molecule: bins 1 and 10.
    // Water: -0.6188 (0.3444 above lo) bin 3, 0.3094 twice bin 10.
    const double water = Likeness({1, 1}, 2, {1, 2}, 3, {1, 1, 3}, 5);
    EXPECT_NEAR(Number(441), water, 1e-12);
    // Octanol: -0.5611 (0.4021) bin 4, 0.3031 (1.2663) bin 10, 0.1079
    // (1.0711) twice bin 9, 0.1259 .. 0.1551 (1.0891 .. 1.1183) bin 9.
    const double octanol = Likeness({1, 1}, 2, {1, 17, 1}, 19, {1, 1, 17, 2}, 21);
    EXPECT_NEAR(Number(440), octanol, 1e-12);
}

TEST_F(ShapeCharges, MoreThanSixtySevenExposedChargesAreAllHeldAndBinned) {
    // 80 hydrogens on a line: 67 of charge 0.1, then 13 of charge -0.9.
    for (int a = 1; a <= 80; ++a) Hydrogen(a, 0, 0, a <= 67 ? 0.1 : -0.9);
    Compute();

    EXPECT_EQ(Number(449), 80);
    EXPECT_NEAR(Number(450), 67 * 0.1 + 13 * 0.9, 1e-9);
    EXPECT_NEAR(Number(456), -13 * 0.9, 1e-9);
    EXPECT_EQ(ClassCount(6), 67);
    EXPECT_EQ(ClassCount(1), 13);
    // The last 13 charges set the range -0.9..0.3094 (width 0.12094):
    // 0.1 (1.0 above lo) bin 9, -0.9 bin 1; water's -0.6188 (0.2812) bin 3,
    // 0.3094 bin 10.
    const double water = Likeness({13, 67}, 80, {1, 2}, 3, {13, 1, 67, 2}, 83);
    EXPECT_NEAR(Number(441), water, 1e-12);
    // No heavy atom: no eccentricity ratio, and every atom exposed.
    EXPECT_TRUE(Column(469).IsEmpty());
    EXPECT_DOUBLE_EQ(Number(470), 0.0001);
}

TEST_F(ShapeCharges, WithoutExposedAtomsEveryAtomStandsInWithCharge0) {
    // A tetrahedron of carbons, each bonded to the other three.
    Carbon(1, 1, 1, -0.1);
    Carbon(1, -1, -1, 0.2);
    Carbon(-1, 1, -1, -0.3);
    Carbon(-1, -1, 1, 0.2);
    for (long k = 1; k <= 4; ++k) Connections(k, 3, 0);
    Compute();

    EXPECT_EQ(Number(449), 4);
    EXPECT_DOUBLE_EQ(Number(468), 1.5);
    for (long c : {450, 451, 452, 453, 455, 456, 458, 459, 460, 295, 297, 447, 436})
        EXPECT_EQ(Number(c), 0.0) << c;
    EXPECT_TRUE(Column(454).IsEmpty());
    EXPECT_TRUE(Column(457).IsEmpty());
    EXPECT_DOUBLE_EQ(Number(470), 0.0001);
    for (long c = 1; c <= 14; ++c) EXPECT_EQ(ClassCount(c), 0) << c;
    // Four zeros in bin 7 beside water's bins 1 and 10.
    EXPECT_NEAR(Number(441), Likeness({4}, 4, {1, 2}, 3, {1, 4, 2}, 7), 1e-12);
    // All at sqrt 3 from the centroid; every eccentricity the edge
    // 2 sqrt 2, so every ratio 1.
    EXPECT_DOUBLE_EQ(Number(67), 1.7321);
    EXPECT_EQ(Number(294), 0.0);
    EXPECT_EQ(Number(469), 0.0);
}

TEST_F(ShapeCharges, ExposureFollowsTheHeavyNeighboursAndCountedHydrogens) {
    // Three carbons: degree 2 (exposed), 3 (buried), 2 + a hydrogen that the
    // orientation did not count for it (its hydrogen count stays 0: exposed).
    Carbon(0, 0, 0, -0.1);
    Carbon(1.5, 0, 0, -0.2);
    Carbon(3, 0, 0, -0.3);
    Hydrogen(3.5, 1, 0, 0.15);
    Connections(1, 2, 0);
    Connections(2, 2, 1);
    Connections(3, 2, 0);
    Compute();

    // Exposed: C1, C3, H4.
    EXPECT_EQ(Number(449), 3);
    EXPECT_NEAR(Number(450), 0.55, 1e-12);
    EXPECT_EQ(ClassCount(4), 1);  // -0.1
    EXPECT_EQ(ClassCount(2), 1);  // -0.3
    EXPECT_EQ(ClassCount(8), 1);  // 0.15
    // C2's -0.2 is in no mean.
    EXPECT_NEAR(Number(457), -0.2, 1e-12);
    EXPECT_NEAR(Number(454), 0.15, 1e-12);
}

TEST_F(ShapeCharges, OnlyPositiveOrOnlyNegativeChargesLeaveTheOtherMeanEmpty) {
    Hydrogen(0, 0, 0, 0.18);
    Hydrogen(1, 0, 0, 0.0);
    Compute();
    EXPECT_TRUE(Column(457).IsEmpty());
    EXPECT_EQ(Number(456), 0.0);
    EXPECT_EQ(Number(458), 0.0);
    EXPECT_NEAR(Number(454), 0.09, 1e-12);
    // 0.18 is not weakly charged; 0 is.
    EXPECT_DOUBLE_EQ(Number(460), 0.5);
    EXPECT_DOUBLE_EQ(Number(468), 2.0);

    // The same row again, now only negative charges: the earlier mean goes.
    run_->Molecule.AtomTable(1, kAtomCharge) = -0.18;
    run_->Molecule.AtomTable(2, kAtomCharge) = -0.2;
    Compute();
    EXPECT_TRUE(Column(454).IsEmpty());
    EXPECT_EQ(Number(453), 0.0);
    EXPECT_EQ(Number(455), 0.0);
    EXPECT_NEAR(Number(457), -0.19, 1e-12);
}

TEST_F(ShapeCharges, LimitsOfTheMoleculeLeaveTheirColumnsEmpty) {
    // One atom: no spread of distances; one heavy atom: no eccentricity.
    Carbon(1, 2, 3, 0.1);
    run_->CosmoVolume = 0.0f;
    Compute();
    EXPECT_TRUE(Column(294).IsEmpty());
    EXPECT_TRUE(Column(296).IsEmpty());
    EXPECT_TRUE(Column(469).IsEmpty());
    EXPECT_EQ(Number(67), 0.0);
    EXPECT_EQ(Number(449), 1);
    EXPECT_DOUBLE_EQ(Number(468), 3.0);
    // No volume: neither volume term.
    EXPECT_TRUE(Column(215).IsEmpty());
    EXPECT_TRUE(Column(452).IsEmpty());
    EXPECT_TRUE(Column(441).IsNumber());

    // Two heavy atoms at one point: no eccentricity ratio either; a
    // negative volume gives no volume terms.
    Carbon(1, 2, 3, -0.1);
    run_->CosmoVolume = -5.0f;
    Compute();
    EXPECT_TRUE(Column(469).IsEmpty());
    EXPECT_TRUE(Column(215).IsEmpty());
    EXPECT_TRUE(Column(452).IsEmpty());
    EXPECT_EQ(Number(294), 0.0);

    // Two heavy atoms apart: both ratios 1.
    run_->Molecule.AtomTable(2, kAtomX) = 4.0;
    Compute();
    EXPECT_EQ(Number(469), 0.0);
}

TEST_F(ShapeCharges, TheLowerNumberedOfTwoEquallyFarAtomsIsTheFarthestPartner) {
    // A (0,0), B (3,0), C (0,3), D (-1,2): B and C both 3 from A.
    // Eccentricities: A 3 (partner B), B sqrt 20 (D), C sqrt 18 (B),
    // D sqrt 20 (B).  Ratios: 3 / sqrt 20, 1, sqrt 18 / sqrt 20, 1; with C
    // as A's partner the first would be 3 / sqrt 18.
    Carbon(0, 0, 0);
    Carbon(3, 0, 0);
    Carbon(0, 3, 0);
    Carbon(-1, 2, 0);
    Compute();
    const std::vector<double> r = {3 / std::sqrt(20.0), 1, std::sqrt(18.0 / 20.0), 1};
    EXPECT_NEAR(Number(469), HalfUp(SampleDeviation(r) / Mean(r)), 1e-12);
    const std::vector<double> wrong = {3 / std::sqrt(18.0), 1, std::sqrt(18.0 / 20.0), 1};
    EXPECT_NE(HalfUp(SampleDeviation(r) / Mean(r)), HalfUp(SampleDeviation(wrong) / Mean(wrong)));
}

}  // namespace
}  // namespace talmiro
