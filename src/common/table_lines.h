#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace talmiro {

struct Run;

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

// The molecules of one pass over the table.
enum class PassMolecules { Calibration, Prediction };

// The loop of every pass over the molecules, the whole-molecule and the 3-D
// ones: calls handle with each line of the pass's molecules in table order,
// MoleculeIndex at the molecule's row of DescriptorTable.  The k-th
// calibration line is row k, the k-th prediction line row N + k.  A molecule
// that sets StopFlag ends the pass at once, MoleculeIndex still at its row.
void ForEachMoleculeLine(Run& run, PassMolecules molecules,
                         const std::function<void(const std::string& line)>& handle);

// The progress lines of one molecule of a pass: an empty line, then
// "           Analyzing the molecule NAME", with continuation after it when
// MoleculeIndex is a multiple of 10.  The window is cleared first once its
// print position has passed kWindowBottomTwips.
void ShowMoleculeProgress(Run& run, const std::string& name, std::string_view continuation);

}  // namespace talmiro
