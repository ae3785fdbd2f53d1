#include "topology/fragment_description.h"

#include "common/run_state.h"

namespace talmiro {

void DescribeFragments(Run&) {}

}  // namespace talmiro
