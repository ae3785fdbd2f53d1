#include "mopac/atomic_surfaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include "common/progress_surface.h"
#include "mopac/geometry_support.h"
#include "geometry_test_support.h"

namespace talmiro {
namespace {

using testing::kC;
using testing::kH;
using testing::kN;
using testing::kNa;
using testing::kO;

constexpr double kPi = 3.1415927;  // the per-molecule procedure's pi

double SphereArea(double r) {
    return (4.0 * kPi) * (r * r);
}

// The part of sphere i (radius ri) that sphere j (radius rj, centre d away)
// leaves exposed: the whole sphere less the cap beyond the plane where the
// two spheres meet, of height ri - a, a = (d^2 + ri^2 - rj^2) / 2d.
double ExposedByCap(double ri, double rj, double d) {
    const double a = (d * d + ri * ri - rj * rj) / (2.0 * d);
    const double pi = std::numbers::pi;
    return 4.0 * pi * ri * ri - 2.0 * pi * ri * (ri - a);
}

class AtomicSurfaces : public testing::HandBuiltMolecule {};

// A lone sphere keeps its whole area: its own sphere takes no part in the
// test of its points (it would hold every one of them).
TEST_F(AtomicSurfaces, ALoneSphereExposesItsWholeArea) {
    Add(kC, 0.3, -0.2, 0.1);
    ComputeAtomicSurfaces(*run_);
    EXPECT_DOUBLE_EQ(Value(62), SphereArea(1.70));
    EXPECT_DOUBLE_EQ(Value(364), SphereArea(1.70));
    EXPECT_DOUBLE_EQ(Value(363), SphereArea(1.70) / 12.01);
}

// Two overlapping spheres: each loses the cap that the other covers.  Atom 1
// is positive and atom 2 negative, so columns 131 and 133 hold their
// surfaces apart.
TEST_F(AtomicSurfaces, TwoOverlappingSpheresExposeWhatTheirCapsLeave) {
    struct Case {
        testing::TestElement i, j;
        double d;
    };
    const Case cases[] = {
        {kC, kC, 1.54}, {kC, kH, 1.09}, {kO, kH, 0.96},
        {kC, kO, 1.43}, {kNa, kH, 2.9}, {kC, kC, 3.0},  // a thin lens
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        SetUp();
        Add(c.i, 0.0, 0.0, 0.0, 0.3);
        // Off the axes, so the overlap does not line up with the point set.
        const double u = c.d / std::sqrt(3.0);
        Add(c.j, u, -u, u, -0.3);
        ComputeAtomicSurfaces(*run_);
        const double si = ExposedByCap(c.i.radius, c.j.radius, c.d);
        const double sj = ExposedByCap(c.j.radius, c.i.radius, c.d);
        EXPECT_NEAR(Value(131), si, 0.01 * si);
        EXPECT_NEAR(Value(133), sj, 0.01 * sj);
        EXPECT_NEAR(Value(62), si + sj, 0.01 * (si + sj));
    }
}

// A hydrogen inside a sodium sphere shows nothing; the sodium loses nothing.
TEST_F(AtomicSurfaces, ABuriedAtomExposesNothing) {
    Add(kNa, 0.0, 0.0, 0.0, -0.5);
    Add(kH, 0.4, 0.3, -0.2, 0.5);
    ComputeAtomicSurfaces(*run_);
    EXPECT_EQ(Value(131), 0.0);
    EXPECT_DOUBLE_EQ(Value(133), SphereArea(2.27));
    EXPECT_DOUBLE_EQ(Value(62), SphereArea(2.27));
}

// Lone spheres with charges on both sides of each class limit: a charge of
// exactly +-0.05 is nearly neutral, one of exactly 0.18 is not strong.
TEST_F(AtomicSurfaces, ChargeClassesSplitTheSurfaceAtTheirLimits) {
    const double charges[] = {0.05, -0.05, 0.06, -0.07, 0.18, -0.19, 0.0};
    double x = 0.0;
    for (double q : charges) {
        Add(kC, x, 0.0, 0.0, q);
        x += 10.0;
    }
    ComputeAtomicSurfaces(*run_);
    const double a = SphereArea(1.70);
    EXPECT_DOUBLE_EQ(Value(62), 7 * a);
    EXPECT_NEAR(Value(131), 2 * a, 1e-9);  // 0.06, 0.18
    EXPECT_NEAR(Value(132), 3 * a, 1e-9);  // 0.05, -0.05, 0
    EXPECT_NEAR(Value(133), 2 * a, 1e-9);  // -0.07, -0.19
    EXPECT_NEAR(Value(464), a, 1e-9);      // -0.19
    EXPECT_NEAR(Value(465), 100.0 / 7.0, 1e-9);
    EXPECT_NEAR(Value(134), 0.0, 1e-9);
    EXPECT_NEAR(Value(310), (0.06 + 0.18) * a, 1e-9);
    EXPECT_NEAR(Value(311), 0.10 * a, 1e-9);
    EXPECT_NEAR(Value(312), (0.07 + 0.19) * a, 1e-9);  // magnitudes
    EXPECT_NEAR(Value(313), 0.60 * a, 1e-9);
    EXPECT_NEAR(Value(314), -0.02 * a, 1e-9);
    EXPECT_NEAR(Value(412), -0.02 / 0.60, 1e-9);
    EXPECT_NEAR(Value(410), 0.60 / 7.0, 1e-9);
    EXPECT_NEAR(Value(404) + Value(405) + Value(406), 1.0, 1e-12);
    EXPECT_NEAR(Value(408) + Value(409) + Value(411), 1.0, 1e-12);
    EXPECT_NEAR(Value(405), 3.0 / 7.0, 1e-12);
    EXPECT_NEAR(Value(409), 0.26 / 0.60, 1e-12);
}

// The fractions add up to 1 for an ordinary overlapping molecule too.
TEST_F(AtomicSurfaces, FractionsOfAMoleculeAddUpToOne) {
    Add(kC, 0.0, 0.0, 0.0, -0.2);
    Add(kO, 1.43, 0.0, 0.0, -0.45);
    Add(kH, 1.75, 0.9, 0.0, 0.35);
    Add(kH, -0.4, 1.0, 0.1, 0.04);
    Add(kH, -0.4, -0.5, 0.9, 0.13);
    Add(kN, -0.5, -0.6, -1.3, -0.05);
    SetColumn(106, 1.22);
    ComputeAtomicSurfaces(*run_);
    EXPECT_NEAR(Value(404) + Value(405) + Value(406), 1.0, 1e-12);
    EXPECT_NEAR(Value(408) + Value(409) + Value(411), 1.0, 1e-12);
    EXPECT_NEAR(Value(394), 1.22 / Value(62), 1e-12);
    EXPECT_NEAR(Value(393), 1.22 * Value(62) / 1000.0, 1e-12);
    EXPECT_GT(Value(62), 0.0);
    EXPECT_LT(Value(62),
              SphereArea(1.7) + SphereArea(1.52) + 3 * SphereArea(1.2) + SphereArea(1.55));
}

TEST_F(AtomicSurfaces, Column17IsTheLargestRadiusOfTheLessCommonElements) {
    Add(kC, 0.0, 0.0, 0.0);
    Add(kO, 1.43, 0.0, 0.0);
    Add(kN, -1.47, 0.0, 0.0);
    Add(kH, 0.0, 1.09, 0.0);
    ComputeAtomicSurfaces(*run_);
    EXPECT_EQ(Column(17).GetKind(), Cell::Kind::Double);
    EXPECT_EQ(Value(17), 0.0);

    Add(kNa, 4.0, 0.0, 0.0);
    ComputeAtomicSurfaces(*run_);
    EXPECT_EQ(Value(17), 2.27);
}

// Zero divisors and missing inputs leave their columns Empty; nothing else.
TEST_F(AtomicSurfaces, ZeroDivisorsAndMissingInputsLeaveColumnsEmpty) {
    // Atoms without a radius have no surface: S = 0.
    Add(kC, 0.0, 0.0, 0.0, 0.0);
    Add(kC, 1.5, 0.0, 0.0, 0.0);
    run_->Molecule.AtomTable(1, kAtomRadius) = 0.0;
    run_->Molecule.AtomTable(2, kAtomRadius) = 0.0;
    run_->Molecule.Composition.MolarMass = 0.0;
    ComputeAtomicSurfaces(*run_);
    EXPECT_EQ(Value(62), 0.0);
    EXPECT_EQ(Value(364), 0.0);
    for (long column :
         {363L, 393L, 394L, 403L, 404L, 405L, 406L, 408L, 409L, 410L, 411L, 412L, 465L})
        EXPECT_TRUE(Column(column).IsEmpty()) << column;
    for (long column : {131L, 132L, 133L, 134L, 310L, 311L, 312L, 313L, 314L, 464L})
        EXPECT_EQ(Column(column).GetKind(), Cell::Kind::Double) << column;
}

// The event loop gets control once per sample point of every atom.
TEST_F(AtomicSurfaces, HandsOverOncePerSamplePoint) {
    Add(kC, 0.0, 0.0, 0.0);
    Add(kH, 1.09, 0.0, 0.0);
    const auto before = run_->EventHandOvers();
    ComputeAtomicSurfaces(*run_);
    EXPECT_EQ(run_->EventHandOvers() - before, 2u * kSpherePointCount);
}

// The buried points of every atom are the ones the burial test of every
// sample point against every other atom finds, written out from the
// definition: point c + r u of atom i is buried when some other atom's centre
// lies at most its radius away.
long LiteralBuriedPoints(const Run& run, long atom) {
    const Table2<double>& atoms = run.Molecule.AtomTable;
    const double x = atoms(atom, kAtomX), y = atoms(atom, kAtomY), z = atoms(atom, kAtomZ);
    const double r = atoms(atom, kAtomRadius);
    long buried = 0;
    for (const UnitVector& u : SpherePoints()) {
        const double px = x + r * u.x, py = y + r * u.y, pz = z + r * u.z;
        for (long k = 1; k <= run.AtomCount; ++k) {
            if (k == atom) continue;
            const double dx = px - atoms(k, kAtomX), dy = py - atoms(k, kAtomY),
                         dz = pz - atoms(k, kAtomZ);
            if (std::sqrt((dx * dx + dy * dy) + dz * dz) <= atoms(k, kAtomRadius)) {
                ++buried;
                break;
            }
        }
    }
    return buried;
}

class BuriedPoints : public AtomicSurfaces {
protected:
    // Every atom's count from the step against the literal one.
    void ExpectEveryAtomLiteral() {
        const AtomSpheres spheres(*run_);
        for (long atom = 1; atom <= run_->AtomCount; ++atom) {
            SCOPED_TRACE(atom);
            ExposedAtomSurface(*run_, spheres, atom - 1);
            EXPECT_EQ(run_->Molecule.SurfaceTopology.InsideCount, LiteralBuriedPoints(*run_, atom));
        }
    }
};

// Random molecules, loose and packed, far from the origin and near it.
TEST_F(BuriedPoints, AreThoseTheTestOfEveryPointAgainstEveryAtomFinds) {
    std::mt19937 random(20250317u);
    const testing::TestElement elements[] = {kH, kC, kN, kO, kNa};
    std::uniform_int_distribution<int> element(0, 4);
    struct Case {
        int atoms;
        double spread;  // coordinates within +-spread of the centre
        double centre;
    };
    const Case cases[] = {{2, 1.5, 0.0},  {6, 2.0, 0.0},   {12, 3.0, 5.0},  {25, 4.0, -40.0},
                          {40, 5.0, 0.0}, {60, 3.5, 300.0}, {8, 0.5, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atoms);
        SetUp();
        std::uniform_real_distribution<double> position(c.centre - c.spread, c.centre + c.spread);
        for (int k = 0; k < c.atoms; ++k)
            Add(elements[element(random)], position(random), position(random), position(random));
        ExpectEveryAtomLiteral();
    }
}

// A sphere that touches one sample point from outside, its centre on the
// point's outward normal and its radius the distance formed as the test forms
// it, holds that point alone (the points around it curve away); a radius
// one step shorter holds none.  Tried at sample points all over the sphere,
// the edges of every group of points the step decides at once included.
TEST_F(BuriedPoints, CountAPointExactlyOnANeighbourSphere) {
    const double x = 0.25, y = -0.5, z = 0.75, r = kC.radius;
    Add(kC, x, y, z);
    const long k = Add(kH, 0.0, 0.0, 0.0);
    Table2<double>& atoms = run_->Molecule.AtomTable;
    const auto& points = SpherePoints();
    for (std::size_t n = 0; n < points.size(); n += 3) {
        SCOPED_TRACE(n);
        const UnitVector& u = points[n];
        const double px = x + r * u.x, py = y + r * u.y, pz = z + r * u.z;
        const double cx = px + 0.8 * u.x, cy = py + 0.8 * u.y, cz = pz + 0.8 * u.z;
        const double dx = px - cx, dy = py - cy, dz = pz - cz;
        const double touching = std::sqrt((dx * dx + dy * dy) + dz * dz);
        atoms(k, kAtomX) = cx, atoms(k, kAtomY) = cy, atoms(k, kAtomZ) = cz;
        for (const double radius : {touching, std::nextafter(touching, 0.0)}) {
            atoms(k, kAtomRadius) = radius;
            ExposedAtomSurface(*run_, AtomSpheres(*run_), 0);
            EXPECT_EQ(run_->Molecule.SurfaceTopology.InsideCount, radius == touching ? 1 : 0);
        }
    }
}

// Values no molecule has: a radius of 0 or below, a coordinate that is no
// number, one so large that its squared distances overflow.
TEST_F(BuriedPoints, AreTheLiteralOnesForValuesNoMoleculeHas) {
    struct Case {
        const char* name;
        long atom;
        long column;
        double value;
    };
    const Case cases[] = {
        {"no radius", 1, kAtomRadius, 0.0},
        // The points mirrored through the centre; still within the carbon.
        {"a negative radius", 2, kAtomRadius, -0.3},
        {"a coordinate that is no number", 3, kAtomY, std::numeric_limits<double>::quiet_NaN()},
        {"an infinite coordinate", 2, kAtomZ, std::numeric_limits<double>::infinity()},
        {"a coordinate whose squared distances overflow", 1, kAtomX, 1.7e308},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Add(kC, 0.0, 0.0, 0.0);
        Add(kO, 1.2, 0.3, -0.2);
        Add(kN, -0.9, 0.8, 0.4);
        Add(kH, 0.2, -1.0, 0.3);
        run_->Molecule.AtomTable(c.atom, c.column) = c.value;
        ExpectEveryAtomLiteral();
    }
}

// At least 1000 unit vectors, spread evenly: every band of the unit sphere
// holds the share of the points that its area is of the whole.
TEST(SpherePoints, AreAtLeastAThousandNearUniformUnitVectors) {
    const auto& points = SpherePoints();
    ASSERT_GE(points.size(), 1000u);
    double sx = 0, sy = 0, sz = 0;
    for (const UnitVector& u : points) {
        EXPECT_NEAR(u.x * u.x + u.y * u.y + u.z * u.z, 1.0, 1e-12);
        sx += u.x;
        sy += u.y;
        sz += u.z;
    }
    const double n = static_cast<double>(points.size());
    EXPECT_NEAR(sx / n, 0.0, 0.01);
    EXPECT_NEAR(sy / n, 0.0, 0.01);
    EXPECT_NEAR(sz / n, 0.0, 0.01);
    // Caps about the three axes and one slanted axis: area share (1 - h) / 2.
    const UnitVector axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.6, 0.0, 0.8}};
    for (const UnitVector& axis : axes)
        for (double h : {-0.5, 0.0, 0.3, 0.8}) {
            double in = 0;
            for (const UnitVector& u : points)
                if (u.x * axis.x + u.y * axis.y + u.z * axis.z > h) ++in;
            EXPECT_NEAR(in / n, (1.0 - h) / 2.0, 0.01) << h;
        }
}

}  // namespace
}  // namespace talmiro
