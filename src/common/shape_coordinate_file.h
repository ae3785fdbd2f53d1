#pragma once

#include <memory>
#include <string>
#include <vector>

#include "disk/file_saver.h"

namespace talmiro {

struct Run;

// The shape coordinate file, TablePrefix followed by "SHP.des", appended
// across runs: per molecule a block of "newmol", one coordinate line per
// heavy atom and "finmol".
std::string ShapeCoordinateFileName(const Run& run);

// Appends one molecule's block: "newmol", coordinateLines and "finmol",
// each ended by CR LF, with one opening of the file and whole or not at
// all, to a file the name itself holds and no other name leads to (a link
// or a second name is a file that cannot be written, as is one of the
// run's inputs).  Blocks are told apart only by their order, so a "newmol"
// left without its block, or a block after one that is missing, would give
// the later molecules' coordinates to the wrong molecules: once a block
// could not be written, no later block of the run is written either, and
// the run's series stays its first molecules' whole blocks.  The failure
// is said once per run in the report ("     The program could not write
// <file name>: <reason>.") and sets ShapeFileWriteFailed, so the file is
// never named as saved; the descriptors go on either way.  False when the
// block is not in the file.
bool AppendShapeCoordinateBlock(Run& run, const std::vector<std::string>& coordinateLines);

// Starts the flush of the file the name holds, with this run's blocks, and
// of its name in the folder, on a thread of the run's saver: once, before
// the report names the file as saved, rather than after each of thousands
// of blocks.  The save it gives ends once both are on disk, or could not
// be put there; a file a block could not be appended to is not saved.
Ticket FlushShapeCoordinateFile(Run& run);

// Once that flush has ended: true when the file is on disk.  A flush that
// failed is a write that failed: ShapeFileWriteFailed is set and the line
// that says so, as a failed append's, is added to `lines` (once per run).
bool ShapeCoordinateFileSaved(Run& run, const SaveTicket& flush, std::vector<std::string>& lines);

}  // namespace talmiro
