#pragma once

#include <string>
#include <string_view>

namespace talmiro {

struct Run;

// The record-level reading of a MOPAC output that more than one subsystem
// needs: the per-molecule procedure reads the whole output, the 3-D grid
// passes read its charges and coordinates again.

// The first record that begins with it ends the output; nothing after it is
// read.
inline constexpr std::string_view kMopacDoneMarker = "== MOPAC DONE ==";
// The net atomic charge title and the line of the dipole table that follows
// the charges.
inline constexpr std::string_view kNetKeyword = "NET";
inline constexpr std::string_view kHybridKeyword = "HYBRID";

// Atom k's net charge stands in record RecNet + 2 + k, its coordinates in
// record RecHybrid + 7 + k.
inline constexpr long kNetChargeRecordOffset = 2;
inline constexpr long kCoordinateRecordOffset = 7;
// Atoms between the net-charge title and the HYBRID line:
// AtomCount = RecHybrid - RecNet - kChargeTableFrame.
inline constexpr long kChargeTableFrame = 5;

// The output file of a molecule: its name followed by ".out".
std::string MopacOutputFileName(const std::string& moleculeName);

// The reduced pass of the 3-D grid passes over CurrentMoleculeName's output:
// sets CurrentFileName, RecordCounter, RecNet, RecHybrid, RecMopacDone and
// AtomCount.  Checks nothing and leaves StopFlag and every other value
// alone; an output it cannot read, or whose atom count lies outside 1..100,
// gives AtomCount 0, so no atom is read.
void ScanChargeTablePositions(Run& run);

}  // namespace talmiro
