#pragma once

#include "common/cell.h"
#include "common/run_state.h"

namespace talmiro::testing {

// Dimensions and clears, for rows 1..N+M, every run-wide table that the
// per-molecule procedures write, as the pre-check and the run set-up leave
// them before the first molecule (the reference charge sets and the grid box
// sentinels and the overlap count of the whole-molecule passes included), so a test can run
// ComputeMoleculeDescriptors without the whole pipeline.
void DimensionMoleculeTables(Run& run);

// TypeCounts, QscTable and TypeUsed for rows 1..N+M as the run set-up leaves
// them: counts 0, the QscTable headers one blank, no type used.
void DimensionTypeTables(Run& run);

// Puts value into cell (row, column) of DescriptorTable the way the run puts
// one there, through the writers' helpers with MoleculeIndex at the row
// (and back at its own value afterwards): in row 0 a column's name, in
// column 0 a molecule's name, in the property column a property, elsewhere
// a number by its kind (SetDescriptor, SetSingleDescriptor,
// SetCountDescriptor) or Empty (ClearDescriptor).  A value that no helper
// writes there (a text, a number that is not finite) is refused with an
// exception, so a test cannot set up a table the run never holds.
void SetDescriptorCell(Run& run, long row, long column, const Cell& value);

}  // namespace talmiro::testing
