#pragma once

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
// without its end marker, names another method, has fewer than 9 filled
// levels, lacks a section the second pass needs, holds its sections out of
// order, has more than 100 atoms or a formula line that lists more atoms than
// its rows stops the run: an attention block goes to
// the report and StopFlag becomes 1.
void ReadMopacOutput(Run& run);

// The blocks of the first pass for an output that cannot be opened and for
// one that ends before its end marker; each sets StopFlag.  The second pass
// stops with them when the output changed after the first pass read it.
void StopForUnreadableOutput(Run& run);
void StopForOutputWithoutEndMarker(Run& run);

}  // namespace talmiro
