#include "common/shape_coordinate_file.h"

#include "common/report_file.h"
#include "common/run_state.h"
#include "common/text_files.h"

namespace talmiro {

std::string ShapeCoordinateFileName(const Run& run) {
    return TablePrefix(run) + "SHP.des";
}

void AppendShapeCoordinateLine(Run& run, std::string_view line) {
    const std::string name = ShapeCoordinateFileName(run);
    if (AppendCrLfLine(run.PathOf(name), line)) return;
    if (run.ShapeFileWriteFailed) return;
    run.ShapeFileWriteFailed = true;
    // A report that cannot take the line either is said in the results
    // window.
    static_cast<void>(AppendToReport(run, {"     The program could not write " + name + "."}));
}

}  // namespace talmiro
