#pragma once

namespace talmiro {

struct Run;

// The last computation step: writes the remaining descriptor table files,
// each followed by its note in the report (or, when it cannot be written,
// by the not-saved note), and ends the report with the closing remark.  In
// this order:
//   - when the run has fragment columns (FragmentCount > 0): "nfr.des" and
//     "vfr.des"; the screening of the sums and products of the fragment
//     columns and their files (CombineFragmentDescriptors, which the step
//     names to the observer as a part of its own); the similarity table
//     "SIM.des"; then the "In addition" block, which names the 'frg' and
//     'qsc' model files, "SIM.des" and the shape coordinate file as far as
//     this run wrote them and says "did not save ... in this run" for the
//     others;
//   "who.des"  DescriptorTable, columns 0..470, Round4 + ZeroReplacement, cut;
//   "don.des"  PairClassDistanceTable, columns 0..275, the same rounding, cut;
//   "paw.des"  WmParabolicTable, columns 0..ParabolicCount, the same
//              rounding, cut; only with OptWmParabolics;
//   "grd.des"  DescriptorTable, column 0 and 475..1099, Round6, cut; only
//              when this run computed the grid descriptors (Run3DStage);
//   "pag.des"  ThreeDParabolicTable, columns up to the first unused one,
//              Round6, cut; only with the grid descriptors and
//              Opt3DParabolics;
// then, before the closing remark, when molecule names coincide once cut
// to 10 characters, a note naming each such group and the files of the
// run that cut them (Run::CutNameFiles).
void SaveDescriptorTables(Run& run);

// The report's last block: two empty lines, two lines that invite the user
// to add descriptors of their own, and one empty line.
void ClosingRemark(Run& run);

}  // namespace talmiro
