#pragma once

#include <string_view>

namespace talmiro {

struct BondOrderPair;
struct Run;

// One bonding-contribution record.
void ReadBondingContributions(Run& run, std::string_view record);

// The two bonding-contribution columns, at the BOND ORDERS title.
void WriteBondingContributionColumns(Run& run);

// One header or row record of the bond orders; hands every pair to the pair-class and fragment
// procedures.
void ReadBondOrderRecord(Run& run, std::string_view record);

// A header record: the partner atoms of the rows that follow it.
void ReadPartnerNumbers(Run& run, std::string_view record);

// A row record: every value of the row, with its pair.
void ReadBondOrderRow(Run& run, std::string_view record);

// The value whose decimal point may stand at position p of a row record, and its pair: `pair`
// is the row's, whose slot counts the values read so far.
void ProcessBondOrderValue(Run& run, std::string_view record, long p, BondOrderPair& pair);

// Lists the positively charged hydrogen of the pair, whose atom j is
// partner, if it has one.
void RecordHBondHydrogen(Run& run, const BondOrderPair& pair, long partner);

}  // namespace talmiro
