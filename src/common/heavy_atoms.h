#pragma once

#include <array>

#include "common/molecule_model.h"
#include "common/table.h"

namespace talmiro {

// An atom is heavy when its atomic mass (AtomTable column 5) is above 10:
// hydrogen, lithium and beryllium are not.  Every table in heavy-atom
// numbering (HeavyAtomConnections, TopologicalDistances) and every reader of
// it uses this one rule, so a row number means the same atom to all of them;
// so do the other steps that single out heavy atoms, and they count every
// other atom with the hydrogens.  Hydrogen alone is IsHydrogenMass
// (common/element_recognition.h).
inline constexpr double kHeavyAtomMassBound = 10.0;
constexpr bool IsHeavyAtomMass(double mass) {
    return mass > kHeavyAtomMassBound;
}

// Above this atomic mass an atom is heavier than carbon (12.01) whatever its
// element: the bound sits between carbon and nitrogen (14.01), so no element
// window is needed.
inline constexpr double kHeavierThanCarbonMass = 12.5;

// A bonded pair is a heavy-atom pair when the product of its atoms' masses
// (single precision) lies above this bound, a pair with a light atom when it
// lies below: every pair of two atoms of boron or heavier lies above (B-B,
// 116.9, the lightest), and a hydrogen with any organic element but iodine
// below (Br-H 80.7; I-H is 128.2).  The bond counts and the tail-pair rule
// of the bond-order reading split the pairs by this one bound.
inline constexpr float kHeavyPairMassProduct = 115.0f;

// The heavy atoms of a molecule numbered 1, 2, ... in increasing atom number.
struct HeavyAtomNumbering {
    long Count = 0;
    // Heavy-atom number of atom k (0 for a light atom), k = 1..kMaxAtoms.
    std::array<long, kMaxAtoms + 1> NumberOfAtom{};
    // Atom number of heavy atom h, h = 1..Count.
    std::array<long, kMaxAtoms + 1> AtomOfNumber{};
};

// Numbers the heavy atoms among atoms 1..atomCount of atomTable; atoms
// beyond the table's last row have no row to be read from and are left out.
HeavyAtomNumbering NumberHeavyAtoms(const Table2<double>& atomTable, long atomCount);

}  // namespace talmiro
