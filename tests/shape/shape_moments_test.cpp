#include "shape/shape_moments.h"

#include <gtest/gtest.h>

#include <array>

#include "shape_model.h"

namespace talmiro {
namespace {

class ShapeMoments : public testing::ShapeModelTest {
protected:
    std::array<double, 12> Row() const {
        std::array<double, 12> row{};
        for (long c = 1; c <= 12; ++c) row[c - 1] = run_->ShapeMomentTable(1, c);
        return row;
    }
    void ExpectRow(const std::array<double, 12>& expected) const {
        const std::array<double, 12> row = Row();
        for (std::size_t c = 0; c < 12; ++c) EXPECT_NEAR(row[c], expected[c], 1e-6) << c + 1;
    }
};

// Heavy atoms A (0,0,0) q -0.2, B (1,0,0) q 0.1, C (3,0,0) q 0.5; the
// hydrogen takes no part.
// Centroid (4/3, 0, 0): d = 4/3, 1/3, 5/3; mean 10/9; deviations 2/9,
// -7/9, 5/9; variance 78/81 / 2 = 0.481481, s = 0.693889; skewness
// 3 (8 - 343 + 125)/729 / (s + 0.0001)^3 / 2 = -1.292784.
// Nearest to it, B: d = 1, 0, 2: mean 1, variance 1, skewness 0.
// Farthest from it, C: d = 3, 2, 0: mean 5/3, variance 42/9 / 2 = 2.333333,
// s = 1.527525; charge-weighted (1 + q) d = 2.4, 2.2, 0: deviations 0.733333,
// 0.533333, -1.666667, cubes summing to -4.083556, over 1.527625^3 = 3.564925,
// times 3/2: -1.718222.
// Farthest from C, A: d = 0, 1, 3: mean 4/3, variance 2.333333, skewness
// 3/2 (-64 - 1 + 125)/27 / 3.564925 = 0.935036.
TEST_F(ShapeMoments, TwelveValuesOfAWorkedChain) {
    Carbon(0, 0, 0, -0.2);
    Hydrogen(0, 5, 0, 0.3);
    Carbon(1, 0, 0, 0.1);
    Atom(35.45, 1.75, 3, 0, 0, 0.5);
    ComputeShapeMoments(*run_);
    ExpectRow(
        {1.1111, 0.4815, -1.2928, 1.0, 1.0, 0.0, 1.6667, 2.3333, -1.7182, 1.3333, 2.3333, 0.935});

    // Other charges change the weighted skewness alone.
    run_->Molecule.AtomTable(1, kAtomCharge) = 0.0;
    run_->Molecule.AtomTable(3, kAtomCharge) = 0.0;
    run_->Molecule.AtomTable(4, kAtomCharge) = 0.0;
    ComputeShapeMoments(*run_);
    // Unweighted: the mirror of the last group, -0.935036.
    ExpectRow(
        {1.1111, 0.4815, -1.2928, 1.0, 1.0, 0.0, 1.6667, 2.3333, -0.935, 1.3333, 2.3333, 0.935});
}

// One heavy atom: no distance above 0, so the farthest point stays at the
// origin, 5 away; everything else is 0.
TEST_F(ShapeMoments, OneHeavyAtom) {
    Carbon(3, 4, 0);
    Hydrogen(3, 5, 0);
    ComputeShapeMoments(*run_);
    ExpectRow({0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0});
}

// Two heavy atoms 2 apart: the centroid is 1 from both; a tie keeps the
// lower atom, so the nearest and the farthest points are both the first
// atom (d = 0, 2: mean 1, variance 2), and the last is the second atom.
TEST_F(ShapeMoments, TwoHeavyAtomsHaveVariancesButNoSkewness) {
    Carbon(0, 0, 0, 0.4);
    Carbon(2, 0, 0, -0.4);
    ComputeShapeMoments(*run_);
    ExpectRow({1, 0, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0});
}

TEST_F(ShapeMoments, NoHeavyAtomWritesNothing) {
    Hydrogen(0, 0, 0);
    Hydrogen(0.74, 0, 0);
    run_->ShapeMomentTable(1, 7) = 3.5f;
    ComputeShapeMoments(*run_);
    ExpectRow({0, 0, 0, 0, 0, 0, 3.5, 0, 0, 0, 0, 0});
}

}  // namespace
}  // namespace talmiro
