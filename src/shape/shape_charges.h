#pragma once

namespace talmiro {

struct Run;

// Centroid, exposed-atom and charge-class columns, with the water and octanol likeness.
void ComputeShapeChargeDescriptors(Run& run);

}  // namespace talmiro
