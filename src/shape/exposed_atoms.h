#pragma once

#include <array>

#include "common/molecule_model.h"

namespace talmiro {

struct Run;

// Which atoms lie on the molecule's periphery: a light atom always; a heavy
// atom when its heavy neighbours and its hydrogens (HeavyAtomConnections;
// the hydrogens counted by the orientation) add up to less than 3.
// Entry a belongs to atom a (1..AtomCount, at most kMaxAtoms); entry 0 and
// the entries beyond the molecule are false.
struct ExposedAtoms {
    std::array<bool, kMaxAtoms + 1> IsExposed{};
    long Count = 0;
};

// The number of atoms the shape-charge steps walk: AtomCount, never beyond
// the rows of AtomTable.
long ShapeAtomCount(const Run& run);

ExposedAtoms FindExposedAtoms(const Run& run);

}  // namespace talmiro
