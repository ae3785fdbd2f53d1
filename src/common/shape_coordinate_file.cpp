#include "common/shape_coordinate_file.h"

#include "common/report_file.h"
#include "common/run_state.h"
#include "common/text_files.h"

namespace talmiro {

std::string ShapeCoordinateFileName(const Run& run) {
    return TablePrefix(run) + "SHP.des";
}

namespace {

// Said once per run; the descriptors go on.
void ReportShapeFileFailure(Run& run, const std::string& name) {
    if (run.ShapeFileWriteFailed) return;
    run.ShapeFileWriteFailed = true;
    // A report that cannot take the line either is said in the results
    // window.
    static_cast<void>(AppendToReport(run, {"     The program could not write " + name + "."}));
}

}  // namespace

void AppendShapeCoordinateLine(Run& run, std::string_view line) {
    const std::string name = ShapeCoordinateFileName(run);
    if (!AppendCrLfLine(run.PathOf(name), line)) ReportShapeFileFailure(run, name);
}

bool AppendShapeCoordinateLines(Run& run, const std::vector<std::string>& lines) {
    const std::string name = ShapeCoordinateFileName(run);
    if (AppendCrLfLines(run.PathOf(name), lines)) return true;
    ReportShapeFileFailure(run, name);
    return false;
}

}  // namespace talmiro
