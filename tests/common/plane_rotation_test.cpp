#include "common/plane_rotation.h"

#include <gtest/gtest.h>

#include <array>
#include <numbers>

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

}  // namespace
}  // namespace talmiro
