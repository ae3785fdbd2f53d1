#include "mopac/grid_volume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "common/progress_surface.h"
#include "geometry_test_support.h"
#include "mopac/geometry_support.h"

namespace talmiro {
namespace {

using testing::kC;
using testing::kH;
using testing::kNa;
using testing::kO;

constexpr double kPi = 3.1415927;  // the per-molecule procedure's pi

class GridVolume : public testing::HandBuiltMolecule {
protected:
    void SetBox(double xMin, double xMax, double yMin, double yMax, double zMin, double zMax) {
        GeometryValues& box = run_->Molecule.Geometry;
        box.BoxXMin = xMin, box.BoxXMax = xMax;
        box.BoxYMin = yMin, box.BoxYMax = yMax;
        box.BoxZMin = zMin, box.BoxZMax = zMax;
        SetColumn(64, (xMax - xMin) * (yMax - yMin) * (zMax - zMin));
    }

    // The count as the burial test of every one of the 64000 points gives
    // it, written out from the definition: the points at the upper ends of
    // the 40 intervals of every edge, each inside when some atom's centre
    // lies at most its radius away.
    long LiteralGridCount() const {
        const GeometryValues& box = run_->Molecule.Geometry;
        struct Sphere {
            double x, y, z, r;
        };
        std::vector<Sphere> spheres;
        const Table2<double>& atoms = run_->Molecule.AtomTable;
        for (long k = 1; k <= run_->AtomCount; ++k)
            spheres.push_back(
                {atoms(k, kAtomX), atoms(k, kAtomY), atoms(k, kAtomZ), atoms(k, kAtomRadius)});
        long count = 0;
        for (int a = 1; a <= 40; ++a) {
            const double x = box.BoxXMin + (a * (box.BoxXMax - box.BoxXMin)) / 40;
            for (int b = 1; b <= 40; ++b) {
                const double y = box.BoxYMin + (b * (box.BoxYMax - box.BoxYMin)) / 40;
                for (int c = 1; c <= 40; ++c) {
                    const double z = box.BoxZMin + (c * (box.BoxZMax - box.BoxZMin)) / 40;
                    for (const Sphere& s : spheres) {
                        const double dx = x - s.x, dy = y - s.y, dz = z - s.z;
                        if (std::sqrt((dx * dx + dy * dy) + dz * dz) <= s.r) {
                            ++count;
                            break;
                        }
                    }
                }
            }
        }
        return count;
    }

    long GridCount() { return CountGridPointsInside(*run_, AtomSpheres(*run_)); }
};

TEST_F(GridVolume, APointOnASphereIsInsideAndAPointInTwoSpheresCountsOnce) {
    Add(kC, 0.0, 0.0, 0.0);
    Add(kO, 1.0, 0.0, 0.0);
    long& inside = run_->Molecule.SurfaceTopology.InsideCount;
    CountPointInsideAtoms(*run_, -1.7, 0.0, 0.0);  // exactly on the carbon sphere
    EXPECT_EQ(inside, 1);
    CountPointInsideAtoms(*run_, -1.7000001, 0.0, 0.0);
    EXPECT_EQ(inside, 1);
    CountPointInsideAtoms(*run_, 0.5, 0.0, 0.0);  // in both spheres
    EXPECT_EQ(inside, 2);
    CountPointInsideAtoms(*run_, 2.52, 0.0, 0.0);  // on the oxygen sphere only
    EXPECT_EQ(inside, 3);
}

// The grid starts one interval in: its lower faces are never sampled, its
// upper faces are.
TEST_F(GridVolume, SamplesTheUpperFacesOfTheBoxButNotTheLowerOnes) {
    SetBox(0.0, 4.0, 0.0, 4.0, 0.0, 4.0);
    Add(kH, 0.0, 0.0, 0.0);
    run_->Molecule.AtomTable(1, kAtomRadius) = 0.05;
    ComputeGridVolume(*run_);
    EXPECT_EQ(run_->Molecule.SurfaceTopology.InsideCount, 0);
    EXPECT_EQ(Value(61), 0.0);

    run_->Molecule.AtomTable(1, kAtomX) = 4.0;
    run_->Molecule.AtomTable(1, kAtomY) = 4.0;
    run_->Molecule.AtomTable(1, kAtomZ) = 4.0;
    ComputeGridVolume(*run_);
    EXPECT_EQ(run_->Molecule.SurfaceTopology.InsideCount, 1);
    EXPECT_DOUBLE_EQ(Value(61), 64.0 / 64000.0);
}

// A lone sphere in its padded box; the grid's points stand symmetrically
// about its centre.
TEST_F(GridVolume, ALoneSphereInItsBox) {
    const double r = 1.7;
    const double sphere = 4.0 / 3.0 * std::numbers::pi * r * r * r;
    Add(kC, 0.0, 0.0, 0.0);
    SetBox(-r, r, -r, r, -r, r);
    ComputeGridVolume(*run_);
    EXPECT_NEAR(Value(61), sphere, 0.03 * sphere);
}

// The count over the grid is the one the burial test of every point gives:
// random molecules in their boxes, in reversed and flat boxes, and with
// spheres that touch the grid lines only at single points.
TEST_F(GridVolume, CountsExactlyWhatTheTestOfEveryPointCounts) {
    std::mt19937 random(20240611u);
    std::uniform_real_distribution<double> position(-4.0, 4.0);
    std::uniform_int_distribution<int> element(0, 3);
    const testing::TestElement elements[] = {kH, kC, kO, kNa};
    for (int trial = 0; trial < 30; ++trial) {
        SCOPED_TRACE(trial);
        SetUp();
        const int atoms = 1 + trial % 12;
        for (int k = 0; k < atoms; ++k)
            Add(elements[element(random)], position(random), position(random), position(random));
        if (trial % 5 == 2)
            SetBox(3.0, -5.0, 4.0, -5.5, 4.5, -4.0);  // reversed: the points run downwards
        else if (trial % 5 == 3)
            SetBox(-5.0, 5.0, -5.0, 5.0, 0.5, 0.5);  // flat: one z for every point
        else if (trial % 5 == 4)
            SetBox(-5.0, 5.0, 0.5, 0.5, -5.0, 5.0);  // flat: one y for every point
        else
            SetBox(-5.0, 4.5, -5.5, 4.0, -4.0, 5.0);
        EXPECT_EQ(GridCount(), LiteralGridCount());
    }
    // Spheres reaching exactly to grid points: on a box of edge 4 the points
    // lie 0.1 apart, and radii of whole tenths end on them.
    SetUp();
    SetBox(0.0, 4.0, 0.0, 4.0, 0.0, 4.0);
    Add(kC, 2.0, 2.0, 2.0);
    Add(kH, 1.0, 1.0, 3.0);
    Add(kO, 3.0, 2.5, 1.0);
    run_->Molecule.AtomTable(1, kAtomRadius) = 1.0;
    run_->Molecule.AtomTable(2, kAtomRadius) = 0.5;
    run_->Molecule.AtomTable(3, kAtomRadius) = 0.3;
    EXPECT_EQ(GridCount(), LiteralGridCount());
}

// Spheres smaller than the step between grid points: a line holds one point
// of such a sphere, two, or none even where the sphere crosses it, and the
// lines next to each other do so in turn.
TEST_F(GridVolume, CountsExactlyWhatTheTestOfEveryPointCountsForSmallSpheres) {
    std::mt19937 random(20250318u);
    std::uniform_real_distribution<double> position(-4.0, 4.0);
    std::uniform_real_distribution<double> radius(0.02, 0.3);
    for (int trial = 0; trial < 6; ++trial) {
        SCOPED_TRACE(trial);
        SetUp();
        SetBox(-5.0, 5.0, -5.0, 5.0, -5.0, 5.0);  // points 0.25 apart
        for (int k = 0; k < 40; ++k) {
            const long atom = Add(kH, position(random), position(random), position(random));
            run_->Molecule.AtomTable(atom, kAtomRadius) = radius(random);
        }
        EXPECT_EQ(GridCount(), LiteralGridCount());
    }
}

// Values no molecule has: a radius that is no number or infinite, a centre
// or a box side that is no number, a centre so far that the squares overflow.
TEST_F(GridVolume, CountsExactlyWhatTheTestOfEveryPointCountsForValuesNoMoleculeHas) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        long atom;
        long column;
        double value;
        double zMax;
    };
    const Case cases[] = {
        {"a radius that is no number", 2, kAtomRadius, nan, 3.0},
        {"an infinite radius", 1, kAtomRadius, inf, 3.0},
        {"a centre that is no number", 3, kAtomZ, nan, 3.0},
        {"an infinite centre", 2, kAtomY, -inf, 3.0},
        {"a centre whose squares overflow", 1, kAtomZ, 1.5e155, 3.0},
        {"a box side that is no number", 1, kAtomRadius, 1.7, nan},
        {"an infinite box side", 1, kAtomRadius, 1.7, inf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        SetBox(-3.0, 3.0, -3.0, 3.0, -3.0, c.zMax);
        Add(kC, 0.0, 0.0, 0.0);
        Add(kO, 1.2, 0.3, -0.4);
        Add(kH, -0.8, 0.9, 0.5);
        run_->Molecule.AtomTable(c.atom, c.column) = c.value;
        EXPECT_EQ(GridCount(), LiteralGridCount());
    }
}

TEST_F(GridVolume, HandsOverOncePerGridPoint) {
    Add(kC, 0.0, 0.0, 0.0);
    SetBox(-1.7, 1.7, -1.7, 1.7, -1.7, 1.7);
    const auto before = run_->EventHandOvers();
    ComputeGridVolume(*run_);
    EXPECT_EQ(run_->EventHandOvers() - before, 64000u);
}

// Every column from a volume, in numbers worked out by hand: a box of
// 4 x 4 x 4 whose corner grid point and its three neighbours 0.1 away lie in
// a small sphere.
TEST_F(GridVolume, ColumnsRelateTheVolumeToItsInputs) {
    SetBox(0.0, 4.0, 0.0, 4.0, 0.0, 4.0);
    Add(kC, 4.0, 4.0, 4.0);
    Add(kH, 10.0, 10.0, 10.0);
    run_->Molecule.AtomTable(1, kAtomRadius) = 0.12;
    run_->Molecule.Composition.MolarMass = 20.0;
    const double v = 4.0 * 64.0 / 64000.0;
    SetColumn(62, 0.5);
    SetColumn(63, 0.1);   // ellipsoid surface, below S
    SetColumn(65, 0.01);  // ellipsoid volume, above V
    SetColumn(66, 8.0);
    SetColumn(125, 2.0);
    SetColumn(126, -1.0);
    SetColumn(127, 0.5);
    SetColumn(128, 0.0);
    SetColumn(321, 10.0);
    SetColumn(325, 4.0);
    ComputeGridVolume(*run_);
    EXPECT_DOUBLE_EQ(Value(61), v);
    EXPECT_DOUBLE_EQ(Value(365), v / 0.5);
    EXPECT_DOUBLE_EQ(Value(366), v / 10.0);
    EXPECT_DOUBLE_EQ(Value(367), v / 4.0);
    EXPECT_DOUBLE_EQ(Value(395), 2.0 / v);
    EXPECT_DOUBLE_EQ(Value(396), -1.0 / v);
    EXPECT_DOUBLE_EQ(Value(397), 0.5 / v);
    EXPECT_EQ(Value(398), 0.0);
    EXPECT_DOUBLE_EQ(Value(399), 4.0 / v);
    EXPECT_DOUBLE_EQ(Value(400), 1.0 / v);
    EXPECT_DOUBLE_EQ(Value(401), 0.25 / v);
    EXPECT_EQ(Value(402), 0.0);
    EXPECT_DOUBLE_EQ(Value(362), v / 2.0);
    EXPECT_DOUBLE_EQ(Value(360), 20.0 / v);
    EXPECT_DOUBLE_EQ(Value(361), v / 20.0);
    EXPECT_DOUBLE_EQ(Value(304), (kPi / 6.0) * 64.0 / 8.0);
    EXPECT_DOUBLE_EQ(Value(303), 1.0 - (0.1 / 0.5) * (v / 0.01));

    // The other branches of column 303: S below the ellipsoid surface, the
    // ellipsoid volume below V.
    SetColumn(63, 2.0);
    SetColumn(65, 0.001);
    ComputeGridVolume(*run_);
    EXPECT_DOUBLE_EQ(Value(303), 1.0 - (0.5 / 2.0) * (0.001 / v));
}

// An empty grid, zero orbital terms and missing inputs leave the columns
// that would divide by them, or be built on them, Empty.
TEST_F(GridVolume, ZeroDivisorsAndMissingInputsLeaveColumnsEmpty) {
    SetBox(0.0, 4.0, 0.0, 4.0, 0.0, 4.0);
    Add(kH, 10.0, 10.0, 10.0);
    SetColumn(62, 0.5);
    SetColumn(63, 0.0);
    SetColumn(65, 0.0);
    SetColumn(66, 0.0);
    SetColumn(125, 2.0);
    SetColumn(126, 1.0);
    SetColumn(127, 1.0);
    SetColumn(128, 1.0);
    SetColumn(321, 0.0);
    SetColumn(325, 0.0);
    ComputeGridVolume(*run_);
    EXPECT_EQ(Value(61), 0.0);
    EXPECT_EQ(Value(365), 0.0);
    EXPECT_EQ(Value(362), 0.0);
    EXPECT_EQ(Value(361), 0.0);
    for (long column :
         {303L, 304L, 360L, 366L, 367L, 395L, 396L, 397L, 398L, 399L, 400L, 401L, 402L})
        EXPECT_TRUE(Column(column).IsEmpty()) << column;

    // Nothing written before this step: the box volume itself is missing.
    SetUp();
    Add(kC, 0.0, 0.0, 0.0);
    run_->Molecule.Geometry.BoxXMin = -2;
    run_->Molecule.Geometry.BoxXMax = 2;
    ComputeGridVolume(*run_);
    for (long column : {61L, 303L, 304L, 360L, 361L, 362L, 365L, 366L, 367L, 395L, 396L, 397L, 398L,
                        399L, 400L, 401L, 402L})
        EXPECT_TRUE(Column(column).IsEmpty()) << column;
}

}  // namespace
}  // namespace talmiro
