#pragma once

#include "common/molecule_model.h"
#include "common/table.h"

namespace talmiro {

// Turns atoms 1..atomCount of an AtomTable by the angle phi (radians) in the
// plane of its columns u and v:
//   u' = u cos(phi) - v sin(phi),  v' = u sin(phi) + v cos(phi),
// both new coordinates from the values before the turn.  The three turns of
// a frame are (x, y) about z, (y, z) about x and (z, x) about y, the last
// being x' = x cos(phi) + z sin(phi), z' = z cos(phi) - x sin(phi).
void TurnInPlane(Table2<double>& atoms, long atomCount, long u, long v, double phi);

// Placing an atom by turns (TurnIntoPlace): a turn can overshoot, doubling
// the atom's angle or carrying it to the other side, so the turns repeat
// until the atom is within kPlacingTolerance of where it belongs, at most
// kMaxPlacingTurns times; then it stays where the last turn left it.
inline constexpr double kPlacingTolerance = 0.1;
inline constexpr int kMaxPlacingTurns = 10;
// Added to both terms of every turn's arctangent quotient, so that an atom
// on an axis still gives a quotient.
inline constexpr double kPlacingQuotientOffset = 0.0001;

// arctan(numerator / denominator), never NaN.  A zero denominator gives
// rightAngle with the numerator's sign, and 0 / 0 gives 0; so does a
// quotient that is no number (a term that is not finite), so no turn is
// ever by NaN.  The caller chooses rightAngle: the mass frame's is pi / 2 to
// the double's precision, what the arctangent of an infinite quotient gives;
// the shape orientation's is half of kPi, the pi of every shape angle.
double GuardedArcTan(double numerator, double denominator, double rightAngle);

// One way of placing an atom: turns in the plane (first, second), as
// TurnInPlane takes it, until the atom's `across` coordinate is within the
// tolerance of 0 and, when alongNonNegative, its `along` coordinate is not
// negative.  The angle of a turn is from theta = arctan((across + offset) /
// (along + offset)): by the side, theta when along >= 0, else pi - theta; by
// the quadrant, with theta taken positive, pi - theta when along and across
// share a sign (>= 0 counting as positive), else theta.
struct PlacingTurn {
    long first, second;
    long along, across;
    bool alongNonNegative;
    bool angleByQuadrant;
};

// Into the xy plane (z to 0) by turns about y.
inline constexpr PlacingTurn kIntoXyPlaneAboutY{kAtomZ, kAtomX, kAtomX, kAtomZ, false, false};
// Onto the positive x axis from the xy plane (y to 0, x >= 0) by turns about z.
inline constexpr PlacingTurn kOntoPositiveXAboutZ{kAtomX, kAtomY, kAtomX, kAtomY, true, false};
// Into the xy plane on the side y >= 0 (z to 0) by turns about x.
inline constexpr PlacingTurn kOntoPositiveYSideAboutX{kAtomY, kAtomZ, kAtomY, kAtomZ, true, true};

// Turns atoms 1..atomCount as `turn` says until atom target is in place or
// kMaxPlacingTurns turns are made; pi in the angles is kPi.  Returns the
// number of turns made (0 when the atom was in place already).
int TurnIntoPlace(Table2<double>& atoms, long atomCount, long target, const PlacingTurn& turn,
                  double rightAngle);

}  // namespace talmiro
