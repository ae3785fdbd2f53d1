#pragma once

namespace talmiro {

struct Run;

// Turns one molecule's MOPAC output into row MoleculeIndex of
// DescriptorTable.  Called once per molecule by the whole-molecule passes,
// with MoleculeIndex and CurrentMoleculeName set; the caller tests StopFlag
// when it returns.
void ComputeMoleculeDescriptors(Run& run);

}  // namespace talmiro
