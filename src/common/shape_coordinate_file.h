#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talmiro {

struct Run;

// The shape coordinate file, TablePrefix followed by "SHP.des", appended
// across runs: per molecule "newmol" (written when the molecule's output is
// read a second time), one coordinate line per heavy atom and "finmol"
// (written by the orientation after the record loop).
std::string ShapeCoordinateFileName(const Run& run);

// Appends one CR LF line to the shape coordinate file.  A line that cannot
// be written is said once per run in the report ("     The program could not
// write <file name>.") and sets ShapeFileWriteFailed, so the file is never
// named as saved; the descriptors go on either way.
void AppendShapeCoordinateLine(Run& run, std::string_view line);
// The same for a block of lines, written with one opening of the file; false
// when it could not be written.
bool AppendShapeCoordinateLines(Run& run, const std::vector<std::string>& lines);

}  // namespace talmiro
