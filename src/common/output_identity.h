#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace talmiro {

struct Run;

// What identifies the content of a molecule's MOPAC output as the run first
// read it (OutputIdentity, kept by the run beside its other tables).  The
// output is read again by name after its first pass (the second pass, every
// read of the 3-D stage), and a file that changed in between while keeping
// its record layout and atom count would give a row mixed from two files,
// or another molecule's values, without a word.  Every pass holds the whole
// file in memory anyway, so a hash of its bytes costs one more look at them.
//
// Only the content decides: a file touched or replaced by a copy of the same
// bytes gives the same row, so it reads as unchanged.

// A fast 64-bit hash of the bytes, taken eight at a time in four independent
// lanes.  Every step of a lane is invertible for a given word, so bytes that
// differ within one eight-byte word always give another hash.
std::uint64_t ContentHash(std::string_view bytes);

// The first pass keeps the identity of the content it read for row
// MoleculeIndex; whatever an earlier molecule of that row left is replaced.
void KeepFirstReadOutput(Run& run, std::string_view content);

// True when content is what the first pass read for row MoleculeIndex, or
// when no first pass has read that row (a read outside a whole run).
bool SameAsFirstReadOutput(const Run& run, std::string_view content);

// The reason line for an output whose content changed since its first pass:
// "     The file <CurrentFileName> has changed since the run first read it."
std::string OutputChangedLine(const Run& run);

// The attention block of an output that can no longer be read as it was:
// the molecule, what it was read again for ("the 3D descriptors"), the
// reason line as given, and that the outputs must stay unchanged.  The
// caller stops the run.
void AppendOutputChangedBlock(Run& run, std::string_view readAgainFor, const std::string& reason);

}  // namespace talmiro
