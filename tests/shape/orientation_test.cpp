#include "shape/orientation.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "shape_model.h"

namespace talmiro {
namespace {

using Orientation = testing::ShapeModelTest;

TEST_F(Orientation, HydrogensAndNeighbourCodes) {
    // Heavy-atom numbers: C2 -> 1, C3 -> 2, O6 -> 3, C7 -> 4, N8 -> 5.
    const long h1 = Hydrogen(0, 0, 0);  // listed before its carbon
    const long c2 = Carbon(0, 0, 0);
    const long c3 = Carbon(0, 0, 0);
    const long h4 = Hydrogen(0, 0, 0);  // bridges C2 and C3
    const long h5 = Hydrogen(0, 0, 0);
    Atom(16.00, 1.52, 0, 0, 0);  // O6: no hydrogen, no heavy neighbour
    const long c7 = Carbon(0, 0, 0);
    const long n8 = Atom(14.01, 1.55, 0, 0, 0);
    const long h9 = Hydrogen(0, 0, 0);
    const long li10 = Atom(6.94, 1.82, 0, 0, 0);  // below mass 10: counted as a hydrogen
    Bond(h1, c2, 0.95);
    Bond(h4, c2, 0.3);
    Bond(h4, c3, 0.3);
    Bond(h5, c3, 0.95);
    Bond(h9, c7, 0.24);  // not above 0.24: no bond
    Bond(li10, n8, 0.5);
    Bond(c2, c3, 1.0);  // heavy pairs never count as hydrogens
    Connect(1, 2);
    Connect(2, 4);
    Connect(4, 5);

    CountAttachedHydrogens(*run_);
    const std::array<double, 5> hydrogens = {2, 2, 0, 0, 1};
    // C2, C3 and N8 bear hydrogen: 1.  O6 is isolated: 7.  C7's neighbours
    // have 1 + 1 (N8) and 2 + 2 (C3) connections: 2.
    const std::array<double, 5> codes = {1, 1, 7, 2, 1};
    for (long k = 1; k <= 5; ++k) {
        EXPECT_EQ(Heavy(k, kHeavyAtomHydrogens), hydrogens[k - 1]) << k;
        EXPECT_EQ(Heavy(k, kHeavyAtomNeighbourCode), codes[k - 1]) << k;
    }
    EXPECT_EQ(Heavy(6, kHeavyAtomNeighbourCode), 0.0);
}

// A heavy atom without hydrogen takes the fewest connections among its
// heavy neighbours, hydrogens of the neighbours included.
TEST_F(Orientation, NeighbourCodeIsTheFewestConnectionsOfTheNeighbours) {
    const long c1 = Carbon(0, 0, 0);
    const long c2 = Carbon(0, 0, 0);
    Carbon(0, 0, 0);
    Carbon(0, 0, 0);
    for (int h = 0; h < 3; ++h) Bond(c1, Hydrogen(0, 0, 0), 0.95);
    Bond(c2, Hydrogen(0, 0, 0), 0.95);
    // 3 is bonded to 1 (1 + 3 connections), 2 (2 + 1) and 4 (1 + 0).
    Connect(3, 1);
    Connect(3, 2);
    Connect(3, 4);
    Connect(2, 4);
    CountAttachedHydrogens(*run_);
    EXPECT_EQ(Heavy(3, kHeavyAtomNeighbourCode),
              2.0);  // 4 has heavy neighbours 3 and 2, no hydrogen
    EXPECT_EQ(Heavy(4, kHeavyAtomNeighbourCode), 3.0);  // min(3 + 0 for atom 3, 2 + 1 for atom 2)
}

TEST_F(Orientation, AMoleculeAlreadyInTheFrameIsOnlyTranslated) {
    // After the translation the second heavy atom has |y|, |z| <= 0.1 and
    // x >= 0, and the farthest heavy atom y >= 0, |z| <= 0.1.
    const std::vector<std::array<double, 3>> read = {
        {0.7, 0.8, 0.9}, {1.0, 2.0, 3.0}, {2.5, 2.05, 3.05}, {1.5, 3.2, 2.92}};
    Hydrogen(read[0][0], read[0][1], read[0][2]);
    for (std::size_t a = 1; a < read.size(); ++a) Carbon(read[a][0], read[a][1], read[a][2]);
    OrientMolecule(*run_);
    for (long a = 1; a <= 4; ++a) {
        const std::array<double, 3>& p = read[static_cast<std::size_t>(a - 1)];
        EXPECT_DOUBLE_EQ(X(a), p[0] - 1.0 + 0.0001) << a;
        EXPECT_DOUBLE_EQ(Y(a), p[1] - 2.0 + 0.0001) << a;
        EXPECT_DOUBLE_EQ(Z(a), p[2] - 3.0 + 0.0001) << a;
    }
}

TEST_F(Orientation, SecondAtomOnTheNegativeXAxisIsTurnedOnceAboutZ) {
    Carbon(0, 0, 0);
    Carbon(-1.5, 0, 0);
    Atom(16.00, 1.52, -0.5, -1.2, 0);
    OrientMolecule(*run_);
    // A half turn about z: x and y change sign (to within the 0.0001 offsets).
    EXPECT_NEAR(X(2), 1.4999, 1e-3);
    EXPECT_NEAR(Y(2), 0.0, 2e-4);
    EXPECT_NEAR(X(3), 0.4999, 1e-3);
    EXPECT_NEAR(Y(3), 1.1999, 1e-3);
    for (long a = 1; a <= 3; ++a) EXPECT_DOUBLE_EQ(Z(a), 0.0001);
}

TEST_F(Orientation, OneHeavyAtomIsOnlyTranslatedAndNoHeavyAtomNotMoved) {
    Hydrogen(0.4, 2.0, 3.0);
    Carbon(1.0, 2.0, 3.0);
    Hydrogen(1.0, 3.0, 3.0);
    OrientMolecule(*run_);
    EXPECT_DOUBLE_EQ(X(1), 0.4 - 1.0 + 0.0001);
    EXPECT_DOUBLE_EQ(Y(1), 0.0001);
    EXPECT_DOUBLE_EQ(X(2), 0.0001);
    EXPECT_DOUBLE_EQ(Y(3), 3.0 - 2.0 + 0.0001);

    run_->Molecule = MoleculeModel{};
    run_->AtomCount = 0;
    Hydrogen(1.0, 2.0, 3.0);
    Hydrogen(1.7, 2.0, 3.0);
    OrientMolecule(*run_);
    EXPECT_EQ(X(1), 1.0);
    EXPECT_EQ(X(2), 1.7);
    EXPECT_EQ(Z(2), 3.0);
}

// Each rotation makes ten turns at most.  About z the turn doubles the
// angle of a target with x >= 0 until x turns negative; a target at
// (100, 0.11) needs eleven turns, so it is left after ten at 2^10 times its
// first angle, out of tolerance.
TEST_F(Orientation, ARotationStopsAfterTenTurns) {
    Carbon(0, 0, 0);
    Carbon(100.0, 0.11, 0);
    OrientMolecule(*run_);
    const double first = std::atan(0.1101 / 100.0001);
    EXPECT_NEAR(std::atan2(Y(2), X(2)), 1024.0 * first, 0.01);
    EXPECT_GT(std::abs(Y(2)), 0.1);
    EXPECT_NEAR(std::hypot(X(2) - X(1), Y(2) - Y(1)), std::hypot(100.0, 0.11), 1e-9);
}

// Each turn about y doubles the angle of a target with x < 0: one at 120
// degrees in the xz plane goes to -120 degrees and back, so ten turns leave
// it there (the 0.0001 offsets let it drift by a degree at most).  The turn
// about z then swaps its x to +0.75, and the turn about x, with the second
// atom as the farthest from the axis, carries its z into y: the second atom
// ends 1.3 angstrom off the x axis.
TEST_F(Orientation, ATargetTheTurnsCannotPlaceIsLeftAfterTenTurns) {
    Carbon(0, 0, 0);
    Carbon(-0.75, 0, -1.5 * std::sqrt(3.0) / 2);
    OrientMolecule(*run_);
    EXPECT_NEAR(X(2), 0.75, 0.03);
    EXPECT_NEAR(std::hypot(Y(2), Z(2)), 1.299, 0.03);
    EXPECT_NEAR(std::hypot(X(2) - X(1), Y(2) - Y(1), Z(2) - Z(1)), 1.5, 1e-9);
}

// A quotient with a zero denominator: the second heavy atom lands at
// x = -0.0001 after the translation.
TEST_F(Orientation, AZeroDenominatorTurnsByAQuarter) {
    Carbon(0, 0, 0);
    Carbon(-0.0002, 1.0, 0);
    Hydrogen(0.3, 0.3, 0.9);
    OrientMolecule(*run_);
    for (long a = 1; a <= 3; ++a) {
        EXPECT_TRUE(std::isfinite(X(a)) && std::isfinite(Y(a)) && std::isfinite(Z(a)));
    }
    EXPECT_NEAR(X(2), 1.0, 1e-3);
    EXPECT_LE(std::abs(Y(2)), 0.1);
    EXPECT_LE(std::abs(Z(2)), 0.1);
}

double Determinant(const std::array<std::array<double, 3>, 3>& m) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// A chiral molecule in 300 random orientations and places keeps its
// distances and its handedness, and ends with the first heavy atom at the
// origin, the second on the +x axis and the farthest one in the xy plane at
// y >= 0, except where a rotation used up its ten turns (as above; about one
// placement in a thousand).
TEST_F(Orientation, RandomPlacementsEndInTheFrame) {
    const std::vector<std::array<double, 4>> molecule = {
        // mass, x, y, z
        {1.01, -0.9, 0.4, 0.2},  {12.01, 0.0, 0.0, 0.0},   {12.01, 1.5, 0.1, -0.2},
        {16.00, 2.1, 1.3, 0.4},  {14.01, -0.6, -1.3, 0.3}, {35.45, 0.2, 0.8, 1.6},
        {1.01, 1.9, -0.8, -0.6},
    };
    std::mt19937 random(17);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    int placed = 0;
    for (int trial = 0; trial < 300; ++trial) {
        // A random rotation from a random unit quaternion, then a shift.
        double q[4];
        double norm = 0;
        for (double& c : q) {
            c = unit(random);
            norm += c * c;
        }
        for (double& c : q) c /= std::sqrt(norm);
        const double w = q[0], i = q[1], j = q[2], k = q[3];
        const std::array<std::array<double, 3>, 3> r = {{
            {1 - 2 * (j * j + k * k), 2 * (i * j - k * w), 2 * (i * k + j * w)},
            {2 * (i * j + k * w), 1 - 2 * (i * i + k * k), 2 * (j * k - i * w)},
            {2 * (i * k - j * w), 2 * (j * k + i * w), 1 - 2 * (i * i + j * j)},
        }};
        const std::array<double, 3> shift = {5 * unit(random), 5 * unit(random), 5 * unit(random)};
        run_->Molecule = MoleculeModel{};
        run_->AtomCount = 0;
        for (const auto& atom : molecule) {
            double p[3];
            for (int row = 0; row < 3; ++row)
                p[row] = r[row][0] * atom[1] + r[row][1] * atom[2] + r[row][2] * atom[3] +
                         shift[static_cast<std::size_t>(row)];
            Atom(atom[0], 1.5, p[0], p[1], p[2]);
        }
        OrientMolecule(*run_);

        for (long a = 1; a <= run_->AtomCount; ++a) {
            for (long b = a + 1; b <= run_->AtomCount; ++b) {
                const auto& u = molecule[static_cast<std::size_t>(a - 1)];
                const auto& v = molecule[static_cast<std::size_t>(b - 1)];
                const double read =
                    std::sqrt((u[1] - v[1]) * (u[1] - v[1]) + (u[2] - v[2]) * (u[2] - v[2]) +
                              (u[3] - v[3]) * (u[3] - v[3]));
                const double now =
                    std::sqrt((X(a) - X(b)) * (X(a) - X(b)) + (Y(a) - Y(b)) * (Y(a) - Y(b)) +
                              (Z(a) - Z(b)) * (Z(a) - Z(b)));
                ASSERT_NEAR(now, read, 1e-9) << trial;
            }
        }
        // Handedness of the heavy atoms 2, 3, 4, 5 seen from atom 2.
        std::array<std::array<double, 3>, 3> before{}, after{};
        for (std::size_t e = 0; e < 3; ++e) {
            const long a = static_cast<long>(e) + 3;
            for (std::size_t c = 0; c < 3; ++c)
                before[e][c] = molecule[e + 2][c + 1] - molecule[1][c + 1];
            after[e] = {X(a) - X(2), Y(a) - Y(2), Z(a) - Z(2)};
        }
        ASSERT_GT(Determinant(before) * Determinant(after), 0.0) << trial;

        EXPECT_LE(std::hypot(X(2), Y(2), Z(2)), 0.0002 * std::sqrt(3.0) + 1e-12) << trial;
        bool inFrame = X(3) > 0.0 && std::abs(Y(3)) <= 0.1 && std::abs(Z(3)) <= 0.1;
        long farthest = 0;
        double best = 0;
        for (long a = 2; a <= 6; ++a) {
            if (std::hypot(Y(a), Z(a)) > best) {
                best = std::hypot(Y(a), Z(a));
                farthest = a;
            }
        }
        inFrame = inFrame && Y(farthest) >= 0.0 && std::abs(Z(farthest)) <= 0.1;
        if (inFrame) ++placed;
    }
    EXPECT_GE(placed, 294);
}

}  // namespace
}  // namespace talmiro
