#include "derived/descriptor_export.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/descriptor_columns.h"
#include "common/descriptor_files.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "common/shape_coordinate_file.h"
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
// claiming only what this run saved: a file of an earlier run is neither
// named nor touched.  Held until the files' saves have ended (the flags of
// the model files are set as their own saves' blocks are written, before
// this one).
void InAdditionBlock(Run& run, Ticket similarity) {
    const Ticket shape = FlushShapeCoordinateFile(run);
    AppendToReportOnceSaved(run, {similarity, shape}, [&run, similarity, shape] {
        std::vector<std::string> lines;
        // Named as saved only once on disk.
        const bool shapeSaved = ShapeCoordinateFileSaved(run, *shape, lines);
        lines.insert(lines.end(), {"", "In addition"});
        const auto written = [&run](bool wrote, const char* suffix) {
            return wrote ? std::vector<std::string>{DesFileName(run, suffix)}
                         : std::vector<std::string>{};
        };
        AddInAdditionParagraph(lines, "frg descriptor", run.FrgDesWritten,
                               written(run.FrgDesWritten, "frg.des"));
        AddInAdditionParagraph(lines, "qsc descriptor", run.QscDesWritten,
                               written(run.QscDesWritten, "qsc.des"));
        const bool similaritySaved = similarity && similarity->Saved();
        std::vector<std::string> similarityFiles = written(similaritySaved, "SIM.des");
        if (shapeSaved) similarityFiles.push_back(ShapeCoordinateFileName(run));
        AddInAdditionParagraph(lines, "descriptors for similarity computation", similaritySaved,
                               similarityFiles);
        return lines;
    });
}

// Molecules whose names are one in the files that cut their cells to 10
// characters (2-methylbutane and 2-methylbut-1-ene are both "2-methylbu"
// there): a join of those files on the name would lose or mix them, so the
// report names each group once, with the files.  The names are cut as the
// files cut them; a name that stands twice in the table is no such group.
std::vector<std::string> CoincidingCutNamesNote(Run& run) {
    if (run.CutNameFiles.empty()) return {};
    const long molecules = run.CalibrationCount + run.PredictionCount;
    std::vector<std::string> cuts;  // in the order first met
    std::map<std::string, std::vector<std::string>> namesOfCut;
    for (long r = 1; r <= molecules; ++r) {
        const Cell& name = run.DescriptorTable(r, kMoleculeNameColumn);
        const std::string whole =
            DesCellText(name, r, kMoleculeNameColumn, DesRounding::kNone, false);
        const std::string cut = DesCellText(name, r, kMoleculeNameColumn, DesRounding::kNone, true);
        std::vector<std::string>& names = namesOfCut[cut];
        if (names.empty()) cuts.push_back(cut);
        if (std::find(names.begin(), names.end(), whole) == names.end()) names.push_back(whole);
    }
    std::vector<std::string> lines;
    for (const std::string& cut : cuts) {
        const std::vector<std::string>& names = namesOfCut[cut];
        if (names.size() < 2) continue;
        std::string line = "     " + cut + ":";
        for (const std::string& name : names) line += " " + name;
        lines.push_back(line);
    }
    if (lines.empty()) return {};
    lines.insert(lines.begin(),
                 {"", "     Molecule names that coincide when cut to 10 characters:"});
    lines.push_back(
        "     These files cut names so; the rows of such molecules share one name there:");
    // The file names, a few to a line.
    constexpr std::size_t kLineWidth = 80;
    std::string files = "    ";
    for (const std::string& file : run.CutNameFiles) {
        if (files.size() > 4 && files.size() + 1 + file.size() > kLineWidth) {
            lines.push_back(files);
            files = "    ";
        }
        files += " " + file;
    }
    lines.push_back(files);
    return lines;
}

}  // namespace

void SaveDescriptorTables(Run& run) {
    if (run.FragmentCount > 0) {
        SaveFragmentTables(run);
        // The screening, not a save: timed apart from the saving.
        if (run.Observer) run.Observer->SubStepBegins("CombineFragmentDescriptors");
        CombineFragmentDescriptors(run);
        if (run.Observer) run.Observer->SubStepEnds();
        InAdditionBlock(run, SaveSimilarityTable(run));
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

    // Made once every file before it has been told: a file that cut its
    // names counts once it is saved.
    AppendToReportOnceSaved(run, {}, [&run] { return CoincidingCutNamesNote(run); });
    ClosingRemark(run);
}

void ClosingRemark(Run& run) {
    // A failed append is kept in ReportWriteFailure and shown once.
    static_cast<void>(AppendToReport(
        run, {"", "", "     Also you may calculate by hand other descriptors and then may save",
              "     these descriptors as other descriptor table. See program documentation.", ""}));
}

}  // namespace talmiro
