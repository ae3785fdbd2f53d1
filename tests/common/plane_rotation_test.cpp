#include "common/plane_rotation.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "common/math_constants.h"
#include "common/molecule_model.h"

namespace talmiro {
namespace {

using Point = std::array<double, 3>;

Point TurnedPoint(Point p, long u, long v, double phi) {
    Table2<double> atoms("AtomTable", kMaxAtoms, kAtomValency);
    atoms(1, kAtomX) = p[0];
    atoms(1, kAtomY) = p[1];
    atoms(1, kAtomZ) = p[2];
    TurnInPlane(atoms, 1, u, v, phi);
    return {atoms(1, kAtomX), atoms(1, kAtomY), atoms(1, kAtomZ)};
}

void ExpectNear(const Point& actual, const Point& expected) {
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-12) << i;
}

// A quarter turn by +pi/2 carries the first axis of the plane onto the
// second: x onto y in (x, y), y onto z in (y, z), z onto x in (z, x), the
// right-handed turns about z, x and y.
TEST(PlaneRotation, AQuarterTurnCarriesTheFirstAxisOntoTheSecond) {
    const double quarter = std::numbers::pi / 2.0;
    ExpectNear(TurnedPoint({1, 0, 0}, kAtomX, kAtomY, quarter), {0, 1, 0});
    ExpectNear(TurnedPoint({0, 1, 0}, kAtomY, kAtomZ, quarter), {0, 0, 1});
    ExpectNear(TurnedPoint({0, 0, 1}, kAtomZ, kAtomX, quarter), {1, 0, 0});
    // The axis of the turn stays.
    ExpectNear(TurnedPoint({0, 0, 2}, kAtomX, kAtomY, quarter), {0, 0, 2});
    // Both new coordinates come from the old ones: (1, 1) goes to (-1, 1),
    // where a second coordinate taken from the new first would give -1.
    ExpectNear(TurnedPoint({1, 1, 0}, kAtomX, kAtomY, quarter), {-1, 1, 0});
}

// A turn by 60 degrees: (2, 0) goes to (2 cos 60, 2 sin 60) = (1, sqrt 3).
TEST(PlaneRotation, KeepsDistancesAndTurnsByTheAngle) {
    ExpectNear(TurnedPoint({2, 0, 5}, kAtomX, kAtomY, std::numbers::pi / 3.0),
               {1, std::numbers::sqrt3, 5});
    ExpectNear(TurnedPoint({2, 0, 5}, kAtomX, kAtomY, -std::numbers::pi / 3.0),
               {1, -std::numbers::sqrt3, 5});
}

// Only atoms 1..atomCount and the two columns change.
TEST(PlaneRotation, TouchesOnlyTheGivenAtomsAndColumns) {
    Table2<double> atoms("AtomTable", kMaxAtoms, kAtomValency);
    for (long a = 1; a <= 3; ++a)
        for (long c = 1; c <= kAtomValency; ++c) atoms(a, c) = static_cast<double>(10 * a + c);
    TurnInPlane(atoms, 2, kAtomY, kAtomZ, std::numbers::pi);
    for (long a = 1; a <= 2; ++a) {
        EXPECT_NEAR(atoms(a, kAtomY), -(10.0 * a + kAtomY), 1e-12);
        EXPECT_NEAR(atoms(a, kAtomZ), -(10.0 * a + kAtomZ), 1e-12);
    }
    for (long c : {kAtomX, kAtomRadius, kAtomMass, kAtomCharge, kAtomHighestValence, kAtomValency})
        EXPECT_EQ(atoms(1, c), 10.0 + c) << c;
    for (long c = 1; c <= kAtomValency; ++c) EXPECT_EQ(atoms(3, c), 30.0 + c) << c;
}

// What each caller's turns must get from arctan(n / d), written from its
// definition: the mass frame takes the arctangent of the plain quotient (an
// infinite quotient gives pi / 2 to the double's precision) and 0 for 0 / 0;
// the shape orientation takes +-kPi / 2 where the denominator is 0.
double MassFrameAngle(double n, double d) {
    return n == 0.0 && d == 0.0 ? 0.0 : std::atan(n / d);
}
double ShapeAngle(double n, double d) {
    if (d == 0.0) return n > 0.0 ? kPi / 2.0 : n < 0.0 ? -kPi / 2.0 : 0.0;
    return std::atan(n / d);
}

// A turn's terms are coordinates plus 0.0001, so a denominator is never -0
// and, with finite coordinates, never NaN.  On such terms, zero denominators
// among them, GuardedArcTan gives each caller its own angle to the bit.
TEST(GuardedArcTan, GivesEachCallerItsOwnAngleOnEveryTermATurnCanGive) {
    const double frameRightAngle = std::numbers::pi / 2.0;
    const double shapeRightAngle = kPi / 2.0;
    // The two right angles differ: kPi is pi rounded to 3.1415927.
    ASSERT_NE(frameRightAngle, shapeRightAngle);
    // The frame's right angle is what an infinite quotient gives.
    EXPECT_EQ(std::atan(std::numeric_limits<double>::infinity()), frameRightAngle);

    const double offset = 0.0001;
    const std::vector<double> coordinates = {
        0.0, -offset, offset, 0.1, -0.1, 1.0, -1.0, 2.5e-5, -3.7, 1e-300, 99999.9999, -99999.9999};
    for (const double a : coordinates) {
        for (const double b : coordinates) {
            const double n = a + offset, d = b + offset;
            SCOPED_TRACE(std::to_string(a) + " / " + std::to_string(b));
            ASSERT_FALSE(std::signbit(d) && d == 0.0);
            EXPECT_EQ(GuardedArcTan(n, d, frameRightAngle), MassFrameAngle(n, d));
            EXPECT_EQ(GuardedArcTan(n, d, shapeRightAngle), ShapeAngle(n, d));
        }
    }
    // Zero denominators: the caller's right angle by the numerator's sign,
    // and 0 for 0 / 0, where the plain quotient would give NaN.
    EXPECT_EQ(GuardedArcTan(2.0, 0.0, shapeRightAngle), kPi / 2.0);
    EXPECT_EQ(GuardedArcTan(-2.0, 0.0, shapeRightAngle), -kPi / 2.0);
    EXPECT_EQ(GuardedArcTan(2.0, 0.0, frameRightAngle), std::numbers::pi / 2.0);
    EXPECT_EQ(GuardedArcTan(0.0, 0.0, frameRightAngle), 0.0);
    // A quotient that overflows is infinite, not a zero denominator: pi / 2
    // to the double's precision whatever the caller's right angle.
    EXPECT_EQ(GuardedArcTan(1e300, 1e-300, shapeRightAngle), std::numbers::pi / 2.0);
}

// No turn is ever by NaN: a term that is no number, or two infinite ones,
// give the angle 0.
TEST(GuardedArcTan, NeverGivesNaN) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double pairs[][2] = {{nan, 1.0}, {1.0, nan}, {nan, 0.0}, {inf, inf}, {-inf, inf}};
    for (const auto& pair : pairs) EXPECT_EQ(GuardedArcTan(pair[0], pair[1], kPi / 2.0), 0.0);
}

struct PlacingCase {
    const char* name;
    PlacingTurn turn;
    Point start;
    int turns;
    // Where the target ends, to within `near`.
    Point end;
    double near = 1e-3;
};

// Worked by hand, with theta the angle of the target in the turn's plane:
// - (2, 0, 1) into the xy plane about y: one turn by theta = atan(1/2) takes
//   it to (sqrt 5, 0, 0);
// - (-2, 1, 0) onto +x about z: x < 0, so the turn is by pi - theta and
//   lands on the axis at once;
// - (2, 1, 0) onto +x about z: x >= 0, so the turn by theta doubles the angle
//   (26.6, then 53.1, then 106.3 degrees); from x < 0 the third turn lands;
// - (0, 0, 1) onto the side y >= 0 about x: y and z share a sign, so the
//   turn is by pi - 90 degrees to (0, -1, 0), then by pi - 0 to (0, 1, 0);
// - (1000, 1, 0) onto +x about z: the angle atan(0.001) doubles ten times to
//   1.024 rad, still in x > 0, and the turns stop at their cap (the offset
//   of the quotients, doubled with it, moves the end by about 0.1);
// - (1, 0.05, 0) onto +x about z: already within 0.1, no turn;
// - (2, 0, 0.1) and (2, 0, -0.1) into the xy plane about y: |z| = 0.1 is
//   within the tolerance, its end included, so no turn; a z just beyond it
//   on either side takes one turn, which with n = z + 0.0001, d = 2.0001
//   leaves z' = (z d - 2 n) / hypot(d, n): about -0.000095 for z = 0.1
//   and -0.000105 for z = -0.1, with x' = hypot(2, 0.1).
TEST(TurnIntoPlace, TurnsUntilTheTargetIsWithinTheToleranceOrTenTimes) {
    const double root5 = std::sqrt(5.0);
    const double beyondTolerance = std::nextafter(0.1, 1.0);
    const double onPlane = std::hypot(2.0, 0.1);
    const double capped = 1024.0 * std::atan(0.001);
    const double r = std::hypot(1000.0, 1.0);
    const Point cappedEnd = {r * std::cos(capped), r * std::sin(capped), 0};
    const PlacingCase cases[] = {
        {"into xy about y", kIntoXyPlaneAboutY, {2, 0, 1}, 1, {root5, 0, 0}},
        {"onto +x from x < 0", kOntoPositiveXAboutZ, {-2, 1, 0}, 1, {root5, 0, 0}},
        {"onto +x, doubling", kOntoPositiveXAboutZ, {2, 1, 0}, 3, {root5, 0, 0}},
        {"onto y >= 0 about x", kOntoPositiveYSideAboutX, {0, 0, 1}, 2, {0, 1, 0}},
        {"at the cap", kOntoPositiveXAboutZ, {1000, 1, 0}, kMaxPlacingTurns, cappedEnd, 0.2},
        {"in place", kOntoPositiveXAboutZ, {1, 0.05, 0}, 0, {1, 0.05, 0}},
        {"z = 0.1", kIntoXyPlaneAboutY, {2, 0, 0.1}, 0, {2, 0, 0.1}, 0.0},
        {"z = -0.1", kIntoXyPlaneAboutY, {2, 0, -0.1}, 0, {2, 0, -0.1}, 0.0},
        {"z beyond 0.1", kIntoXyPlaneAboutY, {2, 0, beyondTolerance}, 1, {onPlane, 0, 0}, 2e-4},
        {"z beyond -0.1", kIntoXyPlaneAboutY, {2, 0, -beyondTolerance}, 1, {onPlane, 0, 0}, 2e-4},
    };
    for (const PlacingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Table2<double> atoms("AtomTable", kMaxAtoms, kAtomValency);
        for (long k = 0; k < 3; ++k) atoms(1, kAtomX + k) = c.start[static_cast<std::size_t>(k)];
        // A second atom turns with the target and keeps its distance to it.
        atoms(2, kAtomX) = 3.0;
        const double before =
            std::hypot(atoms(1, kAtomX) - 3.0, atoms(1, kAtomY), atoms(1, kAtomZ));
        EXPECT_EQ(TurnIntoPlace(atoms, 2, 1, c.turn, kPi / 2.0), c.turns);
        const Point end = {atoms(1, kAtomX), atoms(1, kAtomY), atoms(1, kAtomZ)};
        for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(end[k], c.end[k], c.near) << k;
        EXPECT_NEAR(std::hypot(end[0] - atoms(2, kAtomX), end[1] - atoms(2, kAtomY),
                               end[2] - atoms(2, kAtomZ)),
                    before, 1e-9);
    }
}

}  // namespace
}  // namespace talmiro
