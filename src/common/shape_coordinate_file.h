#pragma once

#include <string>
#include <vector>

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

// Flushes the file the name holds, with this run's blocks, and its name in
// the folder to disk, while the window answers: once, before the report
// names the file as saved, rather than after each of thousands of blocks.
// A flush that fails is a write that failed: said in the report as the
// failed append is, and ShapeFileWriteFailed set.  False when the file is
// not on disk (a block could not be written before, too).
bool FlushShapeCoordinateFile(Run& run);

}  // namespace talmiro
