#pragma once

namespace talmiro {

struct Run;

// The pipeline that the computation window runs once, when it is first
// shown: the pre-check, the run set-up, the whole-molecule passes and every
// later step.  It always returns, whatever stopped the run, and the window
// then shows the results window.  A program fault (a table index outside its
// bounds) ends the run with an "internal error" attention block.
void RunPipeline(Run& run);

// The whole-molecule loops: every calibration molecule (rows 1..N), then
// every prediction molecule (rows N+1..N+M), in table order.  Each leaves its
// loop at once when a molecule sets StopFlag.
void RunCalibrationWmPass(Run& run);
void RunPredictionWmPass(Run& run);

// Averages the reference-atom match distances over all molecules, counts the
// leading reference atoms that overlap (mean distance at most 0.1, at most 19)
// and decides from it whether the 3-D grid steps run.
void CountOverlappedAtoms(Run& run);

}  // namespace talmiro
