#include "shell/pipeline.h"

#include <string>
#include <string_view>

#include "common/report_file.h"
#include "common/run_state.h"
#include "common/table_lines.h"
#include "derived/descriptor_export.h"
#include "derived/parabolics.h"
#include "derived/sums_products.h"
#include "models/chemical_classes.h"
#include "models/fragment_ranking.h"
#include "mopac/molecule_descriptors.h"
#include "shape/grid_passes.h"
#include "shape/probe_distance.h"
#include "shell/mopac_precheck.h"
#include "shell/run_setup.h"

namespace talmiro {

namespace {

void RunSteps(Run& run) {
    // Each step is named to the observer, if any, as it begins.
    const auto step = [&run](std::string_view name, void (*procedure)(Run&)) {
        if (run.Observer) run.Observer->PipelineStepBegins(name);
        procedure(run);
    };

    step("CheckMopacOutputs", CheckMopacOutputs);
    if (run.WrongMopacCount != 0) return;

    step("PrepareRun", PrepareRun);
    if (run.StopFlag == 1) return;
    step("RunCalibrationWmPass", RunCalibrationWmPass);
    if (run.StopFlag == 1) return;
    step("RunPredictionWmPass", RunPredictionWmPass);
    if (run.StopFlag == 1) return;

    step("ClassifyMolecules", ClassifyMolecules);
    // The overlap does not depend on the probe atom distance, and only the
    // 3-D stage uses that distance: the search runs when the stage will.
    step("CountOverlappedAtoms", CountOverlappedAtoms);
    if (run.OverlappedAtomCount > 2) {
        // The 3-D steps read every output again; one that can no longer be
        // read stops the run at once.
        step("ChooseProbeAtomDistance", ChooseProbeAtomDistance);
        if (run.StopFlag == 1) return;
        step("RunCalibration3DPass", RunCalibration3DPass);
        if (run.StopFlag == 1) return;
        step("RunPrediction3DPass", RunPrediction3DPass);
        if (run.StopFlag == 1) return;
        step("Compute3DParabolics", Compute3DParabolics);
        step("Combine3DDescriptors", Combine3DDescriptors);
    }
    step("ComputeWmParabolics", ComputeWmParabolics);
    step("CombineWmDescriptors", CombineWmDescriptors);
    step("RankFragmentsAndReport", RankFragmentsAndReport);
    step("SaveDescriptorTables", SaveDescriptorTables);
}

// One molecule of a whole-molecule loop: its row gets the name, the window
// its progress lines, and the per-molecule procedure fills the row.
void HandleMolecule(Run& run, const std::string& line) {
    const std::string name = MoleculeNameOf(line);
    run.CurrentMoleculeName = name;
    run.DescriptorTable(run.MoleculeIndex, kMoleculeNameColumn) = name;
    if (run.MoleculeIndex == 1) run.PilotMolecule = name;
    ShowMoleculeProgress(run, name, "      computation of the WM descriptors ...");
    ComputeMoleculeDescriptors(run);
}

}  // namespace

void RunPipeline(Run& run) {
    RunGuarded(run, [&run] { RunSteps(run); });
}

void RunCalibrationWmPass(Run& run) {
    run.Progress->Clear();
    run.MinFragmentEntropy = 100.0f;
    ForEachMoleculeLine(run, PassMolecules::Calibration, [&run](const std::string& line) {
        HandleMolecule(run, line);
        if (run.StopFlag == 1) return;
        // The property of the table line whose number is the row: under the
        // table rule (calibration lines first) the molecule's own line.
        run.DescriptorTable(run.MoleculeIndex, kPropertyColumn) =
            run.TableTokens(run.MoleculeIndex, 1);
    });
}

void RunPredictionWmPass(Run& run) {
    ForEachMoleculeLine(run, PassMolecules::Prediction,
                        [&run](const std::string& line) { HandleMolecule(run, line); });
}

void CountOverlappedAtoms(Run& run) {
    const double molecules = static_cast<double>(run.CalibrationCount + run.PredictionCount);
    for (long f = 1; f <= 20; ++f)
        run.ReferenceMatch(2, f) = run.ReferenceMatch(2, f).Number() / molecules;

    int count = 0;
    while (true) {
        ++count;
        if (run.ReferenceMatch(2, count).Number() > 0.1 || count == 20) {
            --count;
            break;
        }
    }
    run.OverlappedAtomCount = count;

    if (run.Opt3D == 0) {
        run.Opt3DSumsProducts = 0;
        run.Opt3DParabolics = 0;
        run.OverlappedAtomCount = 1;
    }
    run.LastDescriptorColumn = run.OverlappedAtomCount > 2 ? kLastGridColumn : kLastUnusedColumn;
}

}  // namespace talmiro
