#pragma once

namespace talmiro {

struct BondOrderPair;
struct Run;

// Counts the bond-order pair into its bond-index class, its element-pair window and the bond-index
// sums.
void CountBondPair(Run& run, const BondOrderPair& pair);

// True when a pair's mass product (single precision) lies in the counts' O-H, N-H or S-H window;
// the S-H window also holds P-H (31.28).
bool IsXhWindowMassProduct(float massProduct);

// The bond-index class columns, at the TOTAL CPU TIME record.
void WriteBondClassColumns(Run& run);

// BondCount and the bond-count columns, two records after TOTAL CPU TIME.
void WriteBondCountColumns(Run& run);

}  // namespace talmiro
