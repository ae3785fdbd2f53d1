#pragma once

#include <optional>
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
// record RecHybrid + 7 + k; records as the item reader gives them (leading
// blanks skipped), of a molecule of 12 atoms:
//   NET ATOMIC CHARGES AND DIPOLE CONTRIBUTIONS          <- RecNet
//   (blank)
//   ATOM NO.   TYPE          CHARGE      No. of ELECS.   s-Pop       p-Pop
//   1          C          -0.451990        4.4520  ...  <- RecNet + 2 + 1
//   ...
//   12          H           0.303588        0.6964  ... <- RecNet + 2 + 12
//   DIPOLE           X         Y         Z       TOTAL
//   POINT-CHG.    -1.829    -0.576     0.980     2.153
//   HYBRID         0.241    -0.179     0.318     0.437  <- RecHybrid
//   SUM           -1.588    -0.756     1.298     2.186
//   (blank)
//   (blank)
//   CARTESIAN COORDINATES
//   (blank)
//   NO.       ATOM                     X          Y          Z
//   (blank)
//   1         C                  0.9581    -0.0657    -0.0842  <- RecHybrid + 7 + 1
//   ...
//   12         H                  4.8059     1.0238     0.5559 <- RecHybrid + 7 + 12
inline constexpr long kNetChargeRecordOffset = 2;
inline constexpr long kCoordinateRecordOffset = 7;
// The records after the net-charge title, up to and with the HYBRID line,
// that hold no atom (the blank, the column header, the DIPOLE and POINT-CHG.
// lines and HYBRID's own): AtomCount = RecHybrid - RecNet - kChargeTableFrame.
inline constexpr long kChargeTableFrame = 5;

// The record reading both the per-molecule procedure and the 3-D grid
// passes do, with RecordCounter holding the number of the record.  The
// callers keep the record within the atoms' records, so k is 1..AtomCount.
//
// A net-charge record (after the item reader skipped its leading blanks):
//   1          C          -0.451990        4.4520     1.07965     3.37234
// Atom k = RecordCounter - RecNet - kNetChargeRecordOffset gets the number in
// characters 22 to 32 as its net charge (AtomTable column 6).
void ReadNetCharge(Run& run, std::string_view record);

// MOPAC prints a coordinate with four decimals in a field of ten
// characters, so every coordinate of a real output lies within -9999.9999 ..
// 99999.9999 angstroms.  A field that holds anything but one number of
// magnitude below this bound (blanks around it allowed) -- no number, text
// after it, a number beyond the range of a double -- describes no molecule,
// and a coordinate near the largest double overflows the geometry's mass
// moments and squared distances.
inline constexpr double kCoordinateBound = 1e5;

// True when all three coordinate fields of a Cartesian coordinate record
// (below) hold usable coordinates.  Every reader of the coordinates asks
// before ReadCoordinates; an output that fails stops the run.
bool CoordinatesUsable(std::string_view record);

// The atom whose coordinate record is the record RecordCounter counts:
// RecordCounter - RecHybrid - kCoordinateRecordOffset.
long CoordinateRecordAtom(const Run& run);

// A Cartesian coordinate record:
//   1         C                  0.9581    -0.0657    -0.0842
// Atom k = CoordinateRecordAtom(run) gets x, y and
// z from characters 27 to 36, 38 to 47 and 49 to 58 (AtomTable columns 1 to
// 3); AtomSymbol becomes its element field, characters 10 to 14.  The
// element parameters are the caller's next step.  A record that
// CoordinatesUsable refuses is a program fault (InternalError): no value
// that is not a coordinate ever enters AtomTable.
void ReadCoordinates(Run& run, std::string_view record);

// The output file of a molecule: its name followed by ".out".
std::string MopacOutputFileName(const std::string& moleculeName);

// The reduced pass of the 3-D grid passes over CurrentMoleculeName's output:
// sets CurrentFileName, RecordCounter, RecNet, RecHybrid, RecMopacDone and
// AtomCount.  Checks nothing and leaves StopFlag and every other value
// alone; an output it cannot read, or whose atom count lies outside 1..100,
// gives AtomCount 0, so no atom is read.
void ScanChargeTablePositions(Run& run);

}  // namespace talmiro
