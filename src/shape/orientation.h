#pragma once

namespace talmiro {

struct Run;

// The canonical orientation, the shape coordinate block and the ellipsoid shape columns.
void OrientMoleculeAndFitShape(Run& run);

}  // namespace talmiro
