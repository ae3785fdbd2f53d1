#pragma once

namespace talmiro {

struct Run;

// The grid volume of the molecule.
void ComputeGridVolume(Run& run);

}  // namespace talmiro
