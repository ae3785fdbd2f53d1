#pragma once

#include <memory>

#include "disk/file_saver.h"

namespace talmiro {

struct Run;

// The fragment block of the descriptor table export opens with these two
// steps and closes with the similarity table; all do nothing when the run
// has no fragment columns (FragmentCount, K, is 0).  The columns 1..K of
// FragmentCounts and FragmentPercents are in ranked order by then.

// Names the fragment columns ("n" or "p" followed by the type's label, row
// N+M+4 of FragmentPercents) and their rows (the molecule names of
// DescriptorTable column 0), then writes, each followed by its note:
//   "nfr.des"  FragmentCounts, columns 0..K, as held (Empty as " 0"), never
//              cut, so long labels and molecule names appear whole;
//   "vfr.des"  FragmentPercents, columns 0..K, as held, cut.
// A file that cannot be written gets the not-saved note instead.
void SaveFragmentTables(Run& run);

// "SIM.des", columns 0..K+27, as held, cut; no note of its own (the "In
// addition" block names it).  Per molecule: the fragment percents, the
// twelve shape moments "u01".."u12", ten whole-molecule descriptors (gsi
// 443, fmd 68, smd 69, tmd 70, cvo 136, ahy 208, xhy 209, pro 234, mas 2,
// miu 125, in that order around the property), "Property" (the number of
// the calibration molecule's property token; 0 for a prediction molecule),
// and four columns whose headers are the numbers N, M, K and
// MinFragmentEntropy over zeros.  A file that cannot be written gets the
// not-saved note once its save has ended.  The file's save, under way;
// none without fragments.
Ticket SaveSimilarityTable(Run& run);

}  // namespace talmiro
