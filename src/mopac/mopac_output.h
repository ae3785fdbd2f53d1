#pragma once

#include <string_view>
#include <vector>

#include "disk/regular_file.h"

namespace talmiro {

struct Run;

// The first of the two passes over a molecule's MOPAC output
// (CurrentMoleculeName followed by ".out"): checks the method on record 15
// and sets the bond-index limits, reads the energies, the COSMO area and
// volume and the filled levels into row MoleculeIndex of DescriptorTable
// (columns 1, 135, 136, 138, 178 to 180), finds the record numbers of the
// sections the second pass reads by position, derives AtomCount and counts
// the formula's elements (column 434).
//
// Every section number and value starts afresh: nothing of the molecule
// before survives into this one.  An output that cannot be opened, ends
// without its end marker, is laid out otherwise than the layout read (its
// record 15 no method line, or no record 15), names another method, has
// fewer than 9 filled levels, lacks a section the second pass needs, holds
// its sections out of order, has more than 100 atoms, a coordinate that no
// molecule can have (CoordinatesUsable) or a formula line that lists more
// atoms than its rows stops the run: an attention block goes to the report
// and StopFlag becomes 1.
void ReadMopacOutput(Run& run);

// Whether the record kMethodRecord (output_faults.h) of an output shows it
// laid out otherwise than the layout read: it is neither the method line of
// AM1, PM3 or PM6 nor a method line of another method ("MNDO CALCULATION
// RESULTS"), which is an output of the layout read computed with the wrong
// method.  The pre-check and the first pass ask it alike.
bool IsRecordOfAnotherLayout(std::string_view methodRecord);

// The blocks of the first pass for an output that could not be opened (for
// `error`: output_faults.h says how) and for one that ends before its end
// marker; each sets StopFlag.  The second pass stops with them when the
// output changed after the first pass read it.
void StopForUnopenedOutput(Run& run, const FileError& error);
void StopForOutputWithoutEndMarker(Run& run);

// The first atom k (1..AtomCount) whose Cartesian coordinate record,
// records[RecHybrid + kCoordinateRecordOffset + k - 1] (record r at index
// r - 1), holds a coordinate that cannot be used; 0 when every atom's can be
// used.  A record beyond the end of records cannot be used.
long FirstAtomWithUnusableCoordinates(const Run& run, const std::vector<std::string_view>& records);
// The first pass's block for it, which sets StopFlag; the second pass stops
// with it as well.
void StopForUnusableCoordinates(Run& run, long atom);

}  // namespace talmiro
