#pragma once

namespace talmiro {

struct Run;

// Dimensions and clears the run-wide work tables, names the descriptor
// columns (whole-molecule names from "descript.txt", grid names built in),
// splits every table line into tokens, sets the grid box sentinels and the
// reference charge sets.  A name file that is missing or holds fewer than 470
// items stops the run (StopFlag 1) with an attention block, before any
// molecule is read.
void PrepareRun(Run& run);

}  // namespace talmiro
