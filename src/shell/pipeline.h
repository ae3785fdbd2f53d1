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

// Sets OverlappedAtomCount to OverlappedReferencePoints (of
// mopac/reference_alignment.h), or to 1 when 3-D descriptors are off (which
// also turns off their sums, products and parabolics), and Run3DStage:
// whether the 3-D grid steps run, for more than two overlapped points.
void CountOverlappedAtoms(Run& run);

}  // namespace talmiro
