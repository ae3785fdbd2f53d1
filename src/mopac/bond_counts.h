#pragma once

namespace talmiro {

struct Run;

// The bond-index class columns, at the TOTAL CPU TIME record.
void WriteBondClassColumns(Run& run);

// BondCount and the bond-count columns, two records after TOTAL CPU TIME.
void WriteBondCountColumns(Run& run);

}  // namespace talmiro
