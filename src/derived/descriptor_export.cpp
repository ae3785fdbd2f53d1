#include "derived/descriptor_export.h"

#include "common/report_file.h"
#include "common/run_state.h"
#include "derived/descriptor_files.h"

namespace talmiro {

void SaveDescriptorTables(Run& run) {
    SaveDesTableWithNote(run, {"who.des", DesColumns::All(kLastWmDescriptorColumn)},
                         run.DescriptorTable,
                         {"The program saved the values of (weighted) WM descriptors."}, 15);

    SaveDesTableWithNote(run, {"don.des", DesColumns::All(kPairClassLastColumn)},
                         run.PairClassDistanceTable,
                         {"The program saved the values of distances descriptors."});

    if (run.LastDescriptorColumn == kLastGridColumn)
        SaveDesTableWithNote(
            run,
            {"grd.des", DesColumns::ColumnZeroAnd(kFirstGridColumn, kLastGridColumn),
             DesRounding::kRound6},
            run.DescriptorTable, {"The program saved the values of 3D descriptors."});

    ClosingRemark(run);
}

void ClosingRemark(Run& run) {
    // A failed append is kept in ReportWriteFailure and shown once.
    static_cast<void>(AppendToReport(
        run, {"", "", "     Also you may calculate by hand other descriptors and then may save",
              "     these descriptors as other descriptor table. See program documentation.", ""}));
}

}  // namespace talmiro
