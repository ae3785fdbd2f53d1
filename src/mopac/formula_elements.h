#pragma once

#include "common/run_state.h"

namespace talmiro {

struct Run;

// FormulaElementCounts column of the atoms of no counted element (AtomCount
// minus the counted ones).
inline constexpr long kFormulaOtherAtomsColumn = kFormulaElementLastColumn;

// Counts the elements of the output's empirical formula into row
// MoleculeIndex of FormulaElementCounts (columns 1 to 13: As, B, Br, C, Cl,
// F, I, N, O, P, S, Si, H; column 14 all other atoms, AtomCount minus the
// rest) and writes the composition information content in bits to
// kFormulaEntropyColumn of DescriptorTable.  Needs AtomCount and EmpiricalFormulaRecord.
void CountFormulaElements(Run& run);

}  // namespace talmiro
