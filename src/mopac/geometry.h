#pragma once

namespace talmiro {

struct Run;

// The geometry block, once per molecule at the bonding-contribution record:
// the composition descriptors, the dataset grid box, the mass frame, then
// the geometry descriptor steps on the oriented coordinates.
void DescribeGeometry(Run& run);

}  // namespace talmiro
