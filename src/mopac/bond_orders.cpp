#include "mopac/bond_orders.h"

#include "common/run_state.h"

namespace talmiro {

void ReadBondingContributions(Run&, std::string_view) {}

void WriteBondingContributionColumns(Run&) {}

void ReadBondOrderRecord(Run&, std::string_view) {}

}  // namespace talmiro
