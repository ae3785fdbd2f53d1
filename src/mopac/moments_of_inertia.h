#pragma once

namespace talmiro {

struct Run;

// The moments of inertia about the axes of the molecule's frame and the
// radii of gyration per unit of mass and of surface.
void ComputeMomentsOfInertia(Run& run);

}  // namespace talmiro
