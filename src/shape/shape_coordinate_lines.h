#pragma once

#include <string>

namespace talmiro {

struct Run;

// The shape coordinate file (common/shape_coordinate_file.h) grows by one
// block per molecule and is never truncated, so every run appends its series
// after the last.  A block, each line ended by CR LF:
//   newmol
//   0.0001<TAB>0.0001<TAB>0.0001<TAB>
//   1.5201<TAB>0.0001<TAB>-0.0001<TAB>
//   finmol

// A coordinate as the file shows it: already rounded to four decimals, with
// trailing zeros and a trailing "." dropped, "." as separator whatever the
// locale, and "0" for zero (never "-0").
std::string ShapeCoordinateText(double rounded);

// The coordinate line of one atom: x, y and z rounded with Round4, an x of 0
// written as 0.0001, each followed by a TAB.
std::string ShapeCoordinateLine(double x, double y, double z);

// Stage 4 of the orientation: the molecule's whole block, "newmol", one
// coordinate line per heavy atom in increasing atom number and "finmol", in
// one append.  "newmol" waits for the rest of its block, so a molecule whose
// call ends between its second pass and here leaves no line in the file.
void AppendMoleculeShapeBlock(Run& run);

}  // namespace talmiro
