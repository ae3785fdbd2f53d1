#pragma once

namespace talmiro {

// The layout of the run-wide fragment tables FragmentCounts and
// FragmentPercents, shared by the registry that fills them per molecule and
// the ranking, model and file writers that read them after all molecules.
// Column k (1..500) is fragment type k, in the order the types first appear;
// row 0 of FragmentPercents holds the type's signature (Empty while the
// column is free) until the files rename it.

// The registry gives at most this many fragment types a column (1..500);
// column 501 of the fragment tables is never used.
inline constexpr long kMaxFragmentColumns = 500;

// Rows of FragmentPercents below the molecule rows 1..N+M; molecules is N+M.
constexpr long FragmentRSquaredRow(long molecules) {
    return molecules + 1;
}
// The type's formula label, from the fragment that registered it.
constexpr long FragmentLabelRow(long molecules) {
    return molecules + 4;
}
constexpr long FragmentRRow(long molecules) {
    return molecules + 5;
}
// The specimen: the output file of the molecule that registered the type.
constexpr long FragmentSpecimenRow(long molecules) {
    return molecules + 6;
}

}  // namespace talmiro
