#pragma once

namespace talmiro {

struct Run;

// Fills the grid columns of the calibration molecules.
void RunCalibration3DPass(Run& run);

// Fills the grid columns of the prediction molecules.
void RunPrediction3DPass(Run& run);

}  // namespace talmiro
