#include "shell/pipeline.h"

#include <string>
#include <string_view>

#include "common/descriptor_cells.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "common/table_lines.h"
#include "derived/descriptor_export.h"
#include "derived/parabolics.h"
#include "derived/sums_products.h"
#include "models/chemical_classes.h"
#include "models/rank_fragments_and_report.h"
#include "mopac/molecule_descriptors.h"
#include "mopac/reference_alignment.h"
#include "shape/grid_passes.h"
#include "shape/probe_distance.h"
#include "shell/mopac_precheck.h"
#include "shell/run_setup.h"

namespace talmiro {

namespace {

void RunSteps(Run& run) {
    // Each step is named to the observer, if any, as it begins, by its
    // procedure's own name: renaming the procedure renames the step.
    const auto step = [&run](std::string_view name, void (*procedure)(Run&)) {
        if (run.Observer) run.Observer->PipelineStepBegins(name);
        procedure(run);
    };
#define TALMIRO_STEP(procedure) step(#procedure, procedure)

    TALMIRO_STEP(CheckMopacOutputs);
    if (run.WrongMopacCount != 0) return;

    TALMIRO_STEP(PrepareRun);
    if (run.StopFlag == 1) return;
    TALMIRO_STEP(RunCalibrationWmPass);
    if (run.StopFlag == 1) return;
    TALMIRO_STEP(RunPredictionWmPass);
    if (run.StopFlag == 1) return;

    TALMIRO_STEP(ClassifyMolecules);
    // The overlap does not depend on the probe atom distance, and only the
    // 3-D stage uses that distance: the search runs when the stage will.
    TALMIRO_STEP(CountOverlappedAtoms);
    if (run.Run3DStage) {
        // The 3-D steps read every output again; one that can no longer be
        // read stops the run at once.
        TALMIRO_STEP(ChooseProbeAtomDistance);
        if (run.StopFlag == 1) return;
        TALMIRO_STEP(RunCalibration3DPass);
        if (run.StopFlag == 1) return;
        TALMIRO_STEP(RunPrediction3DPass);
        if (run.StopFlag == 1) return;
        TALMIRO_STEP(Compute3DParabolics);
        TALMIRO_STEP(Combine3DDescriptors);
    }
    TALMIRO_STEP(ComputeWmParabolics);
    TALMIRO_STEP(CombineWmDescriptors);
    TALMIRO_STEP(RankFragmentsAndReport);
    TALMIRO_STEP(SaveDescriptorTables);

#undef TALMIRO_STEP
}

// One molecule of a whole-molecule loop: its row gets the name, the window
// its progress lines, and the per-molecule procedure fills the row.
void HandleMolecule(Run& run, const std::string& line) {
    const std::string name = MoleculeNameOf(line);
    run.CurrentMoleculeName = name;
    SetMoleculeName(run, name);
    if (run.MoleculeIndex == 1) run.PilotMolecule = name;
    ShowMoleculeProgress(run, name, "      computation of the WM descriptors ...");
    ComputeMoleculeDescriptors(run);
}

}  // namespace

// The steps leave the files they saved to the run's saver; the run ends
// once every save has ended and every note is in the report, in its place
// (also after a stop or an internal error, whose block follows the notes
// before it).  A save that ended in a program fault stops the run where its
// first note stands, with one internal-error block; the notes that await
// other saves are still written after it, and a later note that awaits
// that save too is dropped whole.  A second fault, in another save, gets
// its own block in its place, and the writing goes on after it in turn.
void RunPipeline(Run& run) {
    RunGuarded(run, [&run] { RunSteps(run); });
    while (!RunGuarded(run, [&run] { FinishSaving(run); }) && !run.HeldReport.empty()) {
    }
}

void RunCalibrationWmPass(Run& run) {
    run.Progress->Clear();
    run.MinFragmentEntropy = 100.0f;
    ForEachMoleculeLine(run, PassMolecules::Calibration, [&run](const std::string& line) {
        HandleMolecule(run, line);
        if (run.StopFlag == 1) return;
        // The property of the table line whose number is the row: under the
        // table rule (calibration lines first) the molecule's own line.
        SetProperty(run, run.TableTokens(run.MoleculeIndex, 1));
    });
}

void RunPredictionWmPass(Run& run) {
    ForEachMoleculeLine(run, PassMolecules::Prediction,
                        [&run](const std::string& line) { HandleMolecule(run, line); });
}

namespace {

// The 3-D grid stage needs more overlapped points than this.
constexpr int kMostOverlapWithout3DStage = 2;
// The count with 3-D descriptors off: too few for the 3-D stage.
constexpr int kOverlapWith3DOff = 1;

}  // namespace

void CountOverlappedAtoms(Run& run) {
    run.OverlappedAtomCount = OverlappedReferencePoints(run);
    if (run.Opt3D == 0) {
        run.Opt3DSumsProducts = 0;
        run.Opt3DParabolics = 0;
        run.OverlappedAtomCount = kOverlapWith3DOff;
    }
    run.Run3DStage = run.OverlappedAtomCount > kMostOverlapWithout3DStage;
}

}  // namespace talmiro
