#pragma once

namespace talmiro {

struct Run;

// The distance-moment shape values of the heavy atoms (ShapeMomentTable).
void ComputeShapeMoments(Run& run);

}  // namespace talmiro
