#pragma once

#include <cstdint>

#include "common/fragment_tables.h"

namespace talmiro {

struct Run;

// floor(10000 * value + 0.5), the whole number in which the ranking keeps a
// type's r and r²; half up also for a negative r (-0.5 gives -5000).
std::int32_t StoredTenThousandths(double value);

// The percent that a molecule of this molar mass gets for a fragment type it
// lacks: 1 / molar mass rounded half up to four decimals, what the registry
// would give a type of zero mass.
double AbsentFragmentPercent(double molarMass);

// True when the registry counted a fragment of column `column`'s type in
// molecule `row`.  Only such cells show where a type occurs: every other
// percent cell holds 0 or, after the ranking, the molecule's absent percent,
// which for a very light molecule exceeds any presence threshold.
bool RegistryFoundFragment(const Run& run, long row, long column);

// Fills the absent percents, correlates every type present in the data set
// with the property, sorts the columns of FragmentCounts and
// FragmentPercents by r² (highest first) and counts the leading significant
// types into FragmentCount; sets FragmentColumnCount.
void RankSignificantFragments(Run& run);

}  // namespace talmiro
