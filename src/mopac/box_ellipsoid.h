#pragma once

namespace talmiro {

struct Run;

// The box and ellipsoid columns, on the oriented coordinates.
void ComputeBoxDescriptors(Run& run);

}  // namespace talmiro
