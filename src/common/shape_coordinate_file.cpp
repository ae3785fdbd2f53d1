#include "common/shape_coordinate_file.h"

#include "common/off_window_work.h"
#include "common/regular_file.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "common/text_files.h"

namespace talmiro {

std::string ShapeCoordinateFileName(const Run& run) {
    return TablePrefix(run) + "SHP.des";
}

namespace {

// Said once per run: no later block is written, and the file is not named
// as saved.
bool WriteFailed(Run& run, const FileError& error) {
    run.ShapeFileWriteFailed = true;
    // A report that cannot take the line either is said in the results
    // window.
    static_cast<void>(
        AppendToReport(run, {"     The program could not write " + ShapeCoordinateFileName(run) +
                             ": " + error.Reason() + "."}));
    return false;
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
    if (AppendCrLfLines(run.PathOf(ShapeCoordinateFileName(run)), block, &error, run.Files()))
        return true;
    return WriteFailed(run, error);
}

bool FlushShapeCoordinateFile(Run& run) {
    if (run.ShapeFileWriteFailed) return false;
    const FileRules rules = run.Files();
    const std::filesystem::path path = run.PathOf(ShapeCoordinateFileName(run));
    FileError error;
    bool flushed = false;
    RunOnAnotherThread(run, [&] {
        // The name's own file, as the appends wrote it: a link swapped in
        // meanwhile is refused, a FIFO never waited on.  Its name goes to
        // disk with its folder.
        RegularFile file(path, FileAccess::ReadOwn, rules);
        if (!file.IsOpen() || !file.FlushToDisk(rules))
            error = file.Error();
        else
            flushed = FlushFolderToDisk(FolderOf(path), error, rules, &file);
    });
    return flushed || WriteFailed(run, error);
}

}  // namespace talmiro
