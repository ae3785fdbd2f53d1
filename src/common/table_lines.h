#pragma once

#include <string>
#include <string_view>

namespace talmiro {

// How every loop over the molecules of the QSPR table reads a line of it:
// the whole-molecule passes of the shell as well as the 3-D grid passes.

enum class LineClass { Calibration, Unchecked, Prediction };

// A molecule line's class is given by its last character alone: "?" a
// prediction line, "*" a calibration line whose output is not pre-checked,
// anything else a calibration line.
LineClass ClassOfLine(std::string_view line);
inline bool IsPredictionLine(std::string_view line) {
    return ClassOfLine(line) == LineClass::Prediction;
}

// TAB and SPACE separate the tokens of a table line.
inline bool IsTableSeparator(char c) {
    return c == ' ' || c == '\t';
}

// The molecule name of a line: its first character and the following ones up
// to the next TAB or SPACE.
std::string MoleculeNameOf(std::string_view line);

}  // namespace talmiro
