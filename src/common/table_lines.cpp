#include "common/table_lines.h"

namespace talmiro {

LineClass ClassOfLine(std::string_view line) {
    if (line.empty()) return LineClass::Calibration;
    if (line.back() == '?') return LineClass::Prediction;
    if (line.back() == '*') return LineClass::Unchecked;
    return LineClass::Calibration;
}

std::string MoleculeNameOf(std::string_view line) {
    if (line.empty()) return {};
    std::size_t end = 1;
    while (end < line.size() && !IsTableSeparator(line[end])) ++end;
    return std::string(line.substr(0, end));
}

}  // namespace talmiro
