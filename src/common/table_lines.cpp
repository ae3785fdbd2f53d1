/*
 * Reads the QSPR table's molecule lines: classes a line by its last character, takes its name,
 * loops over one pass's lines with MoleculeIndex at each molecule's DescriptorTable row, and
 * prints progress.
 */
#include "common/table_lines.h"

#include "common/progress_surface.h"
#include "common/run_state.h"

namespace talmiro {

LineClass ClassOfLine(std::string_view line) {
    if (line.empty()) return LineClass::Calibration;
    if (line.back() == '?') return LineClass::Prediction;
    if (line.back() == '*') return LineClass::Unchecked;
    return LineClass::Calibration;
}

std::string MoleculeNameOf(std::string_view line) {
    if (line.empty()) return {};
    // Starting past the first character keeps it even when it is a separator: " x y" gives " x".
    std::size_t end = 1;
    while (end < line.size() && !IsTableSeparator(line[end])) ++end;
    return std::string(line.substr(0, end));
}

void ForEachMoleculeLine(Run& run, PassMolecules molecules,
                         const std::function<void(const std::string& line)>& handle) {
    const bool predictions = molecules == PassMolecules::Prediction;
    // Prediction rows follow every calibration row, so the first prediction line is row
    // CalibrationCount + 1.
    run.MoleculeIndex = predictions ? run.CalibrationCount + 1 : 1;
    for (long k = 1; k <= run.TableLineCount; ++k) {
        const std::string line = run.TableLines(k).Text();
        if (IsPredictionLine(line) != predictions) continue;
        handle(line);
        if (run.StopFlag == 1) return;
        ++run.MoleculeIndex;
    }
}

void ShowMoleculeProgress(Run& run, const std::string& name, std::string_view continuation) {
    ProgressSurface& window = *run.Progress;
    // The clear comes before the blank line, so a full window starts again at its top.
    if (window.CurrentY() > kWindowBottomTwips) window.Clear();
    window.PrintLine("");
    std::string progress = "           Analyzing the molecule " + name;
    if (run.MoleculeIndex % 10 == 0) progress += continuation;
    window.PrintLine(progress);
}

}  // namespace talmiro
