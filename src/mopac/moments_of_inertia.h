#pragma once

namespace talmiro {

struct Run;

// The moments of inertia.
void ComputeMomentsOfInertia(Run& run);

}  // namespace talmiro
