#pragma once

namespace talmiro {

struct Run;

// The last computation step: writes the remaining descriptor table files,
// each followed by its note in the report, and ends the report with the
// closing remark.  Files, in this order:
//   "who.des"  DescriptorTable, columns 0..470, Round4 + ZeroReplacement, cut;
//   "don.des"  PairClassDistanceTable, columns 0..275, the same rounding, cut;
//   "grd.des"  DescriptorTable, column 0 and 475..1099, Round6, cut; only
//              when this run computed the grid descriptors.
void SaveDescriptorTables(Run& run);

// The report's last block: two empty lines, two lines that invite the user
// to add descriptors of their own, and one empty line.
void ClosingRemark(Run& run);

}  // namespace talmiro
