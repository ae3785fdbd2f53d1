#pragma once

namespace talmiro {

struct Run;

// Extends the molar-refractivity table and screens the sums and products of the whole-molecule
// columns (when chosen).
void CombineWmDescriptors(Run& run);

// Screens the sums and products of the grid columns (when chosen).
void Combine3DDescriptors(Run& run);

}  // namespace talmiro
