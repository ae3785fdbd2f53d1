#include "shape/grid_passes.h"

#include <string>
#include <string_view>

#include "common/run_state.h"
#include "common/table_lines.h"
#include "shape/grid_descriptors.h"

namespace talmiro {

namespace {

constexpr std::string_view kDescriptorsContinuation = "      computation of the 3D descriptors ...";
constexpr std::string_view kSearchContinuation =
    "      computation of the optimum value for probe atom distance ...";

// One molecule of a 3-D pass: its name, its progress lines, its grid columns.
void HandleGridMolecule(Run& run, const std::string& line, std::string_view continuation) {
    run.CurrentMoleculeName = MoleculeNameOf(line);
    ShowMoleculeProgress(run, run.CurrentMoleculeName, continuation);
    ComputeGridDescriptors(run);
}

}  // namespace

// The rows are those of the whole-molecule passes: the k-th calibration line
// is row k.  A molecule whose output can no longer be read stops the run,
// and the pass leaves at once with MoleculeIndex at its row.
void RunCalibration3DPass(Run& run) {
    const std::string_view continuation =
        run.ProbeSearchActive != 0 ? kSearchContinuation : kDescriptorsContinuation;
    ForEachMoleculeLine(run, PassMolecules::Calibration,
                        [&run, continuation](const std::string& line) {
                            HandleGridMolecule(run, line, continuation);
                        });
}

// The k-th prediction line is row N + k.
void RunPrediction3DPass(Run& run) {
    ForEachMoleculeLine(run, PassMolecules::Prediction, [&run](const std::string& line) {
        HandleGridMolecule(run, line, kDescriptorsContinuation);
    });
}

}  // namespace talmiro
