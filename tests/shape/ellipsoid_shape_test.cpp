#include "shape/ellipsoid_shape.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shape/orientation.h"
#include "shape_model.h"

namespace talmiro {
namespace {

class EllipsoidShape : public testing::ShapeModelTest {
protected:
    // Equal molecular dimensions: g = 1, so a shape value is the distance d.
    void SetUp() override {
        ShapeModelTest::SetUp();
        run_->Molecule.Energy.MolecularDimension1 = 5.0;
        run_->Molecule.Energy.MolecularDimension3 = 5.0;
        run_->Molecule.Shape.MaxAtomRadius = 1.7;
    }
    double Shape(long a) const { return run_->Molecule.Shape.SurfaceAtomShape(a); }
    // The columns of heavy atom k: neighbours, hydrogens, neighbour code.
    void Counts(long k, double neighbours, double hydrogens, double code) {
        Table2<double>& heavy = run_->Molecule.HeavyAtomConnections;
        heavy(k, kHeavyAtomNeighbours) = neighbours;
        heavy(k, kHeavyAtomHydrogens) = hydrogens;
        heavy(k, kHeavyAtomNeighbourCode) = code;
    }
    // Six surface atoms and one buried carbon, worked out below.
    void BuildModel() {
        Carbon(0.5, 0, 0);     // 1: heavy 1, 1 + 1 connections: surface
        Hydrogen(-0.3, 0, 0);  // 2
        Hydrogen(0, 0.6, 0);   // 3: |x| <= 0.01
        Hydrogen(1, 1, 0);     // 4: off the axes
        Hydrogen(0, -0.3, 0);  // 5: |x| <= 0.01
        Carbon(0, 0, 0);       // 6: heavy 2, 3 + 1 connections, bears H: buried
        Carbon(0, 0, 0);       // 7: heavy 3, 3 + 0, neighbours all >= 3: surface
        Counts(1, 1, 1, 1);
        Counts(2, 3, 1, 1);
        Counts(3, 3, 0, 3);
    }
};

// Padded box: x pushed by the radius: 0.5 + 1.7 = 2.2, -0.3 - 1.2 = -1.5, the
// zeros stay: X = 3.7; y: 0.6 + 1.2 = 1.8, 1 + 1.2 = 2.2, -0.3 - 1.2 = -1.5:
// Y = 3.7; z all 0: Z = 0, raised to 2 * 1.7 = 3.4.  H = I = 3.7, J = 3.4:
// semi-axes 1.85, 1.85, 1.7.
//   1 (0.5, 0, 0): P = (1.85, 0, 0): d = 1.35 (to -P 2.35).
//   2 (-0.3, 0, 0): P = (1.85, 0, 0): to P 2.15, to -P 1.55: d = 1.55.
//   3 (0, 0.6, 0): P = (0, 0.6 + 1.7, 0): d = 1.7 (to -P 2.9).
//   4 (1, 1, 0): on the diagonal of the circle of radius 1.85: d = 1.85 - sqrt 2.
//   5 (0, -0.3, 0): P = (0, -2.0, 0): d = 1.7 (to -P 2.3).
//   7 (0, 0, 0): P = (0, 0, 0): d = 0, a surface atom of value 0.
// n = 6, sum 6.7357864, mean 1.1226311; spread over the five values above
// 0: S = 1.3728061, sd = sqrt(S / 5) = 0.5239859, cv = 46.674809.
TEST_F(EllipsoidShape, ColumnsOfAWorkedModel) {
    BuildModel();
    FitEllipsoidShape(*run_);
    EXPECT_NEAR(Shape(1), 1.35, 1e-12);
    EXPECT_NEAR(Shape(2), 1.55, 1e-12);
    EXPECT_NEAR(Shape(3), 1.7, 1e-12);
    EXPECT_NEAR(Shape(4), 1.85 - std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(Shape(5), 1.7, 1e-12);
    EXPECT_EQ(Shape(6), 0.0);
    EXPECT_EQ(Shape(7), 0.0);
    EXPECT_NEAR(Column(461).Number(), 1.1226, 1e-12);
    EXPECT_NEAR(Column(448).Number(), 46.6748, 1e-12);
}

// Dimensions 15.99 and 0.99: g = (1 / 16)^0.25 = 0.5, s = sqrt(d * 1.7).
TEST_F(EllipsoidShape, DimensionRatioDrawsValuesTowardsTheLargestRadius) {
    BuildModel();
    run_->Molecule.Energy.MolecularDimension1 = 15.99;
    run_->Molecule.Energy.MolecularDimension3 = 0.99;
    FitEllipsoidShape(*run_);
    EXPECT_NEAR(Shape(1), std::sqrt(1.35 * 1.7), 1e-12);
    EXPECT_NEAR(Shape(3), 1.7, 1e-12);
    EXPECT_EQ(Shape(7), 0.0);
}

// All atoms at x > 0: the box's low x side is the negative of the smallest
// padded x.  p = 2.7 and 4.2: X = 4.2 + 2.7 = 6.9, P = (3.45, 0, 0):
// d = 2.45 and 0.45, mean 1.45, sd = sqrt(2) (n - 1 = 1), cv = 97.53197.
TEST_F(EllipsoidShape, ABoxAlwaysReachesPastTheOrigin) {
    Carbon(1, 0, 0);
    Hydrogen(3, 0, 0);
    FitEllipsoidShape(*run_);
    EXPECT_NEAR(Shape(1), 2.45, 1e-12);
    EXPECT_NEAR(Shape(2), 0.45, 1e-12);
    EXPECT_NEAR(Column(461).Number(), 1.45, 1e-12);
    EXPECT_NEAR(Column(448).Number(), 97.532, 1e-12);
}

TEST_F(EllipsoidShape, SurfaceAtomsByConnections) {
    struct Case {
        double neighbours, hydrogens, code;
        bool surface;
    };
    const Case cases[] = {
        {2, 0, 7, true},   // fewer than three connections
        {1, 1, 1, true},   //
        {3, 0, 3, true},   // no hydrogen, neighbours with three or more
        {3, 0, 2, false},  // a neighbour with two
        {2, 1, 1, false},  // bears hydrogen
        {4, 0, 4, true},
    };
    for (const Case& c : cases) {
        run_->Molecule = MoleculeModel{};
        run_->Molecule.Shape.MaxAtomRadius = 1.7;
        run_->AtomCount = 0;
        Carbon(1, 0, 0);
        Counts(1, c.neighbours, c.hydrogens, c.code);
        FitEllipsoidShape(*run_);
        EXPECT_EQ(Shape(1) > 0.0, c.surface) << c.neighbours << " " << c.hydrogens << " " << c.code;
    }
}

TEST_F(EllipsoidShape, OneSurfaceAtomHasNoSpreadAndNoneGivesZeros) {
    Carbon(1, 0, 0);
    Counts(1, 1, 0, 7);
    FitEllipsoidShape(*run_);
    EXPECT_GT(Column(461).Number(), 0.0);
    EXPECT_EQ(Column(448).Number(), 0.0);
    EXPECT_FALSE(Column(448).IsEmpty());

    Counts(1, 3, 0, 1);
    run_->Molecule.Shape.SurfaceAtomShape(1) = 0.0;
    FitEllipsoidShape(*run_);
    EXPECT_EQ(Column(461).Number(), 0.0);
    EXPECT_EQ(Column(448).Number(), 0.0);
    EXPECT_FALSE(Column(461).IsEmpty());
}

TEST_F(EllipsoidShape, AZeroDimensionDivisorLeavesBothColumnsEmpty) {
    BuildModel();
    run_->Molecule.Energy.MolecularDimension1 = -0.01;
    FitEllipsoidShape(*run_);
    EXPECT_TRUE(Column(461).IsEmpty());
    EXPECT_TRUE(Column(448).IsEmpty());
    for (long a = 1; a <= 7; ++a) EXPECT_TRUE(std::isfinite(Shape(a)));
}

// The whole procedure: the largest radius, the shape table cleared first
// (a buried carbon keeps no old value), and a molecule of 100 atoms, whose
// last atom has its own entry.
TEST_F(EllipsoidShape, TheProcedureFindsTheLargestRadiusAndTakesAHundredAtoms) {
    run_->TableFileName = "big";
    const long c = Carbon(0, 0, 0);
    Atom(35.45, 1.75, 1.8, 0, 0);
    for (int h = 0; h < 98; ++h) {
        const long a = Hydrogen(0.1 * h, 1.5 + 0.01 * h, 0.3);
        if (h < 3) Bond(c, a, 0.95);
    }
    Connect(1, 2);  // C: 1 + 3 connections and hydrogen: not a surface atom
    run_->Molecule.Shape.SurfaceAtomShape(c) = 5.0;
    OrientMoleculeAndFitShape(*run_);
    EXPECT_EQ(run_->Molecule.Shape.MaxAtomRadius, 1.75);
    EXPECT_EQ(run_->Molecule.Shape.SurfaceAtomShape(c), 0.0);
    EXPECT_GT(run_->Molecule.Shape.SurfaceAtomShape(2), 0.0);
    EXPECT_GT(run_->Molecule.Shape.SurfaceAtomShape(100), 0.0);
    EXPECT_GT(Column(461).Number(), 0.0);
}

}  // namespace
}  // namespace talmiro
