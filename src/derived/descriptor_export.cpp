#include "derived/descriptor_export.h"

#include <string>
#include <vector>

#include "common/report_file.h"
#include "common/run_state.h"
#include "common/shape_coordinate_file.h"
#include "common/descriptor_files.h"
#include "derived/fragment_tables.h"
#include "derived/sums_products.h"

namespace talmiro {

namespace {

// The parabolic tables: the 3-D one has one column more than its 625
// candidates, so its row 0 always ends in the unused-column marker.
constexpr long kLastThreeDParabolicFileColumn = 625;

// One paragraph of the "In addition" block: what the run saved and where,
// or, for a file this run did not write, that it was not saved, with only
// the files that were written named.
void AddInAdditionParagraph(std::vector<std::string>& lines, const std::string& what, bool saved,
                            const std::vector<std::string>& files) {
    lines.push_back("");
    lines.push_back(saved
                        ? "     The program saved the values of " + what + "."
                        : "     The program did not save the values of " + what + " in this run.");
    if (files.empty()) return;
    lines.push_back(SeeFilesLine(files));
}

// Names the two model files and the similarity and shape coordinate files,
// claiming only what this run wrote: a file of an earlier run is neither
// named nor touched.
void InAdditionBlock(Run& run, bool similarityWritten) {
    std::vector<std::string> lines{"", "In addition"};
    const auto written = [&run](bool wrote, const char* suffix) {
        return wrote ? std::vector<std::string>{DesFileName(run, suffix)}
                     : std::vector<std::string>{};
    };
    AddInAdditionParagraph(lines, "frg descriptor", run.FrgDesWritten,
                           written(run.FrgDesWritten, "frg.des"));
    AddInAdditionParagraph(lines, "qsc descriptor", run.QscDesWritten,
                           written(run.QscDesWritten, "qsc.des"));
    std::vector<std::string> similarityFiles = written(similarityWritten, "SIM.des");
    // Named as saved only once on disk.
    if (FlushShapeCoordinateFile(run)) similarityFiles.push_back(ShapeCoordinateFileName(run));
    AddInAdditionParagraph(lines, "descriptors for similarity computation", similarityWritten,
                           similarityFiles);
    // A failed append is kept in ReportWriteFailure and shown once.
    static_cast<void>(AppendToReport(run, lines));
}

}  // namespace

void SaveDescriptorTables(Run& run) {
    if (run.FragmentCount > 0) {
        SaveFragmentTables(run);
        // The screening, not a save: timed apart from the saving.
        if (run.Observer) run.Observer->SubStepBegins("CombineFragmentDescriptors");
        CombineFragmentDescriptors(run);
        if (run.Observer) run.Observer->SubStepEnds();
        const bool similarityWritten = SaveSimilarityTable(run);
        InAdditionBlock(run, similarityWritten);
    }

    SaveDesTableWithNote(run, {"who.des", DesColumns::All(kLastWmDescriptorColumn)},
                         run.DescriptorTable,
                         {"The program saved the values of (weighted) WM descriptors."}, 15);

    SaveDesTableWithNote(run, {"don.des", DesColumns::All(kPairClassLastColumn)},
                         run.PairClassDistanceTable,
                         {"The program saved the values of distances descriptors."});

    if (run.OptWmParabolics == 1)
        SaveDesTableWithNote(run, {"paw.des", DesColumns::All(run.ParabolicCount)},
                             run.WmParabolicTable,
                             {"The program saved the values of parabolics (WM descriptors)."});

    // The 3-D parabolics follow the grid table whether or not that file
    // could be written: they were computed in this run either way.
    if (run.Run3DStage) {
        SaveDesTableWithNote(
            run,
            {"grd.des", DesColumns::ColumnZeroAnd(kFirstGridColumn, kLastGridColumn),
             DesRounding::kRound6},
            run.DescriptorTable, {"The program saved the values of 3D descriptors."});
        if (run.Opt3DParabolics == 1)
            SaveDesTableWithNote(
                run,
                {"pag.des", DesColumns::UpToUnusedColumn(kLastThreeDParabolicFileColumn),
                 DesRounding::kRound6},
                run.ThreeDParabolicTable,
                {"The program saved the values of parabolics (3D descriptors)."});
    }

    ClosingRemark(run);
}

void ClosingRemark(Run& run) {
    // A failed append is kept in ReportWriteFailure and shown once.
    static_cast<void>(AppendToReport(
        run, {"", "", "     Also you may calculate by hand other descriptors and then may save",
              "     these descriptors as other descriptor table. See program documentation.", ""}));
}

}  // namespace talmiro
