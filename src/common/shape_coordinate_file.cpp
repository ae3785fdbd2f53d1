#include "common/shape_coordinate_file.h"

#include "common/report_file.h"
#include "common/run_state.h"
#include "common/text_files.h"

namespace talmiro {

std::string ShapeCoordinateFileName(const Run& run) {
    return TablePrefix(run) + "SHP.des";
}

bool AppendShapeCoordinateBlock(Run& run, const std::vector<std::string>& coordinateLines) {
    if (run.ShapeFileWriteFailed) return false;
    std::vector<std::string> block;
    block.reserve(coordinateLines.size() + 2);
    block.emplace_back("newmol");
    block.insert(block.end(), coordinateLines.begin(), coordinateLines.end());
    block.emplace_back("finmol");
    const std::string name = ShapeCoordinateFileName(run);
    FileError error;
    if (AppendCrLfLines(run.PathOf(name), block, &error, run.Files())) return true;
    run.ShapeFileWriteFailed = true;
    // A report that cannot take the line either is said in the results
    // window.
    static_cast<void>(AppendToReport(
        run, {"     The program could not write " + name + ": " + error.Reason() + "."}));
    return false;
}

}  // namespace talmiro
