#pragma once

namespace talmiro {

struct Run;

// More columns than this would give more than 1000 columns with their sums
// and products.
inline constexpr long kMaxMolarRefractivityColumns = 31;

// Rewrites the user's molar-refractivity table (TablePrefix + "mor.des"),
// when it exists and names at least one column, as a descriptor table file
// with the sum and the product of every pair of its columns, and notes it
// in the report.  Its lines go to the molecules by their places: the report
// names each line whose name is not the table's molecule at its place.  A
// table it cannot extend (more than kMaxMolarRefractivityColumns columns,
// fewer lines than molecules, a value that is no number, a table it
// extended already) stays as it is, and the report says why.
void ExtendMolarRefractivities(Run& run);

}  // namespace talmiro
