#pragma once

namespace talmiro {

struct Run;

// More columns than this would give more than 1000 columns with their sums
// and products.
inline constexpr long kMaxMolarRefractivityColumns = 31;

// Rewrites the user's molar-refractivity table (TablePrefix + "mor.des"),
// when it exists and names at least one column, as a descriptor table file
// with the sum and the product of every pair of its columns, and notes it
// in the report.
void ExtendMolarRefractivities(Run& run);

}  // namespace talmiro
