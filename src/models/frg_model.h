#pragma once

namespace talmiro {

struct Run;

// Fits the 'frg' model on the mass percents of the ranked fragment columns,
// writes its report block and its descriptor table file.
void ComputeFrgDescriptor(Run& run);

}  // namespace talmiro
