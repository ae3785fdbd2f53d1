#pragma once

#include <string_view>

namespace talmiro {

struct Run;

// One bonding-contribution record.
void ReadBondingContributions(Run& run, std::string_view record);

// The two bonding-contribution columns, at the BOND ORDERS title.
void WriteBondingContributionColumns(Run& run);

// One header or row record of the bond orders; hands every pair to the pair-class and fragment
// procedures.
void ReadBondOrderRecord(Run& run, std::string_view record);

}  // namespace talmiro
