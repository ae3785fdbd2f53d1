#pragma once

namespace talmiro {

struct Run;

// Grid descriptor families of DescriptorTable: column = family offset + g
// for grid point g = 1..125.
inline constexpr long kMeanAngleOffset = 474;      // columns 475..599
inline constexpr long kMaxAngleOffset = 599;       // columns 600..724
inline constexpr long kNegativeFieldOffset = 724;  // columns 725..849
inline constexpr long kPositiveFieldOffset = 849;  // columns 850..974
inline constexpr long kChargeFieldOffset = 974;    // columns 975..1099
inline constexpr int kGridPointsPerAxis = 5;

// Fills the 625 grid columns of row MoleculeIndex for CurrentMoleculeName,
// from its output's net charges and coordinates as printed (unaligned), on
// the grid box and cell sizes the probe atom distance search set.  The
// output is read on the molecule's first call of the 3-D stage and read
// again only when the file has changed since.  An output that can no longer
// be read, ends before its end marker or gives another atom count than the
// first pass stops the run with an attention block (StopFlag 1).
void ComputeGridDescriptors(Run& run);

}  // namespace talmiro
