#include "mopac/geometry.h"

#include "common/run_state.h"
#include "mopac/atomic_surfaces.h"
#include "mopac/box_ellipsoid.h"
#include "mopac/grid_volume.h"
#include "mopac/moments_of_inertia.h"
#include "mopac/topological_indices.h"
#include "topology/composition.h"

namespace talmiro {

void DescribeGeometry(Run& run) {
    // A too-large molecule's stop does not end the block: the molecule loop
    // sees it when the molecule is done.
    ComputeCompositionDescriptors(run);
    // Still to come here: the padded extremes, the grid box and the mass frame.
    ComputeBoxDescriptors(run);
    ComputeAtomicSurfaces(run);
    ComputeGridVolume(run);
    ComputeTopologicalIndices(run);
    ComputeMomentsOfInertia(run);
}

}  // namespace talmiro
