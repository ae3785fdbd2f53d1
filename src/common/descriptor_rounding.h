#pragma once

namespace talmiro {

struct Run;

// Shows the banner of the descriptor screening on the computation window:
// the window cleared, ten empty lines, then
// "            THE COMPUTATION OF DESCRIPTORS / <property> CORRELATIONS ...".
void CorrelationBanner(Run& run);

// Shows the banner, then rounds rows 1..N+M of DescriptorTable columns
// 1..474, and of the grid columns 475..1099 when the 3-D stage filled them
// (Run3DStage), in place with Round4 followed by
// ZeroReplacement: every such cell afterwards holds a double, a multiple of
// 0.0001 and never 0 (an Empty cell becomes 0.0001).  Row 0, column 0, the
// property column, the rows below N+M and, without the 3-D stage, the grid
// columns are not touched.  Hands over to the window every 2^16 cells or
// so.  Runs once, after everything that reads the raw values and before the
// models and the descriptor table files.
void ScreenDescriptors(Run& run);

}  // namespace talmiro
