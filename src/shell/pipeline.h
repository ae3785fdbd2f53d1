#pragma once

namespace talmiro {

struct Run;

// The pipeline that the computation window runs once, when it is first
// shown: the pre-check, the run set-up, the whole-molecule passes and every
// later step.  It always returns, whatever stopped the run, and the window
// then shows the results window.  A program fault (a table index outside its
// bounds) ends the run with an "internal error" attention block.
void RunPipeline(Run& run);

}  // namespace talmiro
