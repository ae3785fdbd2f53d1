/*
 * Turns atom coordinates within one coordinate plane and places a chosen atom by repeated turns.
 * TurnIntoPlace tests the atom with InPlace, takes an angle from GuardedArcTan of its own two
 * coordinates, turns every atom through TurnInPlane, and stops once it is in place or the turn
 * limit is reached.
 */
#include "common/plane_rotation.h"

#include <cmath>

#include "common/math_constants.h"

namespace talmiro {

void TurnInPlane(Table2<double>& atoms, long atomCount, long u, long v, double phi) {
    const double c = std::cos(phi);
    const double s = std::sin(phi);
    for (long a = 1; a <= atomCount; ++a) {
        // Both old coordinates are read before either is written, so the new v still comes from
        // the old u.
        const double p = atoms(a, u);
        const double q = atoms(a, v);
        atoms(a, u) = p * c - q * s;
        atoms(a, v) = p * s + q * c;
    }
}

double GuardedArcTan(double numerator, double denominator, double rightAngle) {
    if (denominator == 0.0) {
        if (numerator > 0.0) return rightAngle;
        if (numerator < 0.0) return -rightAngle;
        return 0.0;
    }
    const double angle = std::atan(numerator / denominator);
    // A quotient such as infinity over infinity gives NaN here, and that becomes 0, not a NaN
    // turn.
    return std::isnan(angle) ? 0.0 : angle;
}

namespace {

bool InPlace(const Table2<double>& atoms, long target, const PlacingTurn& turn) {
    // The negated test also fails a NaN along, so such an atom never counts as in place.
    if (turn.alongNonNegative && !(atoms(target, turn.along) >= 0.0)) return false;
    return std::abs(atoms(target, turn.across)) <= kPlacingTolerance;
}

}  // namespace

int TurnIntoPlace(Table2<double>& atoms, long atomCount, long target, const PlacingTurn& turn,
                  double rightAngle) {
    int turns = 0;
    // The test comes before each turn, so an atom already in place costs no turn at all.
    while (turns < kMaxPlacingTurns && !InPlace(atoms, target, turn)) {
        const double along = atoms(target, turn.along);
        const double across = atoms(target, turn.across);
        const double theta = GuardedArcTan(across + kPlacingQuotientOffset,
                                           along + kPlacingQuotientOffset, rightAngle);
        double phi = 0.0;
        if (turn.angleByQuadrant) {
            const double positive = std::abs(theta);
            // For along -1 and across 1, the signs differ, theta is near -pi/4, and phi is pi/4.
            phi = (along >= 0.0) == (across >= 0.0) ? kPi - positive : positive;
        } else {
            phi = along >= 0.0 ? theta : kPi - theta;
        }
        TurnInPlane(atoms, atomCount, turn.first, turn.second, phi);
        ++turns;
    }
    return turns;
}

}  // namespace talmiro
