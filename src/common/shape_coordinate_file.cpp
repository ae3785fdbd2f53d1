#include "common/shape_coordinate_file.h"

#include "common/report_file.h"
#include "common/run_state.h"
#include "common/text_files.h"
#include "disk/appended_file.h"

namespace talmiro {

std::string ShapeCoordinateFileName(const Run& run) {
    return TablePrefix(run) + "SHP.des";
}

namespace {

// "     The program could not write <file name>: <reason>.": said once per
// run; no later block is written, and the file is not named as saved.
std::string WriteFailedLine(Run& run, const FileError& error) {
    run.ShapeFileWriteFailed = true;
    return "     The program could not write " + ShapeCoordinateFileName(run) + ": " +
           error.Reason() + ".";
}

}  // namespace

bool AppendShapeCoordinateBlock(Run& run, const std::vector<std::string>& coordinateLines) {
    if (run.ShapeFileWriteFailed) return false;
    std::vector<std::string> block;
    block.reserve(coordinateLines.size() + 2);
    block.emplace_back("newmol");
    block.insert(block.end(), coordinateLines.begin(), coordinateLines.end());
    block.emplace_back("finmol");
    FileError error;
    if (AppendToFile(run.PathOf(ShapeCoordinateFileName(run)), CrLfText(block), run.Files(),
                     &error))
        return true;
    // A report that cannot take the line either is said in the results
    // window.
    static_cast<void>(AppendToReport(run, {WriteFailedLine(run, error)}));
    return false;
}

Ticket FlushShapeCoordinateFile(Run& run) {
    const std::filesystem::path path = run.PathOf(ShapeCoordinateFileName(run));
    if (run.ShapeFileWriteFailed) return SaveTicket::NotSaved(path);
    return run.Saves.FlushAppended(path, run.Files());
}

bool ShapeCoordinateFileSaved(Run& run, const SaveTicket& flush, std::vector<std::string>& lines) {
    if (flush.Saved()) return true;
    if (!run.ShapeFileWriteFailed) lines.push_back(WriteFailedLine(run, flush.Error()));
    return false;
}

}  // namespace talmiro
