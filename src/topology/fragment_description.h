#pragma once

namespace talmiro {

struct Run;

// Describes every fragment row and writes the fragment composition columns.
void DescribeFragments(Run& run);

}  // namespace talmiro
