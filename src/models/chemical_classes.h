#pragma once

namespace talmiro {

struct Run;

// Sorts the molecules into chemical classes and writes the class table and the QSPR table of the
// largest class; reads the unrounded descriptor table.
void ClassifyMolecules(Run& run);

// The first stage of ClassifyMolecules: dimensions ClassTable (rows 0..N+M, columns 0..4) and
// gives every molecule, in table order, its name (column 1), its property token or "?" (2), its
// class 1..144 from six structural indicators of its descriptor row, or 0 when they match no
// class (3), and its position (4).  The indicators are counts tested for zero, so this must run
// before the descriptor table is rounded and its zeros replaced.
void AssignChemicalClass(Run& run);

}  // namespace talmiro
