#pragma once

namespace talmiro {

struct Run;

// Sorts the molecules into chemical classes and writes the class table and the QSPR table of the
// largest class; reads the unrounded descriptor table.
void ClassifyMolecules(Run& run);

}  // namespace talmiro
