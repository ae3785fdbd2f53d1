/*
 * Numbers heavy atoms in increasing atom number, filling both directions of the mapping in one
 * pass.
 */
#include "common/heavy_atoms.h"

#include <algorithm>

namespace talmiro {

HeavyAtomNumbering NumberHeavyAtoms(const Table2<double>& atomTable, long atomCount) {
    HeavyAtomNumbering numbering;
    // Clamping to the table's rows and kMaxAtoms keeps both arrays and row reads in range.
    const long last = std::min({atomCount, atomTable.LastRow(), kMaxAtoms});
    for (long k = 1; k <= last; ++k) {
        if (!IsHeavyAtomMass(atomTable(k, kAtomMass))) continue;
        ++numbering.Count;
        numbering.NumberOfAtom[static_cast<std::size_t>(k)] = numbering.Count;
        numbering.AtomOfNumber[static_cast<std::size_t>(numbering.Count)] = k;
    }
    return numbering;
}

}  // namespace talmiro
