// Times the two whole-molecule loops over the example table (100
// calibration and 20 prediction molecules) as the pipeline runs them: a run
// set up by the table reading, the pre-check and the run set-up in a copy of
// the example directory, then every molecule's per-molecule procedure with
// its fragment registry.  The figure per molecule is the time per item;
// the counters give it in seconds (SI prefixed) beside its target.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/run_state.h"
#include "shell/mopac_precheck.h"
#include "shell/pipeline.h"
#include "shell/qspr_table.h"
#include "shell/run_parameters.h"
#include "shell/run_setup.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;

// The per-molecule procedure, both passes, per molecule.
constexpr double kTargetSeconds = 0.68e-3;

const fs::path kExamples = fs::path(TALMIRO_EXAMPLES_DIR) / "esol";

std::unique_ptr<talmiro::Run> PreparedRun(const fs::path& directory) {
    auto run = std::make_unique<talmiro::Run>();
    run->Directory = directory;
    run->TableFileName = "esolA";
    talmiro::StartRun(*run);
    talmiro::StoreOptions(
        *run, talmiro::OptionsInput{{false, false, false, false, false}, " 1.8", " 6.2"});
    talmiro::CheckMopacOutputs(*run);
    talmiro::PrepareRun(*run);
    return run;
}

void BM_WholeMoleculePasses(benchmark::State& state) {
    // The passes write the report and the shape coordinate file into their
    // working directory: a copy of the example's.
    const auto work = talmiro::testing::TempDir::CopyOf(kExamples);
    long molecules = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The shape coordinate file grows by every run: start each afresh.
        fs::remove(work->Path() / "esolASHP.des");
        auto run = PreparedRun(work->Path());
        molecules = run->CalibrationCount + run->PredictionCount;
        state.ResumeTiming();
        talmiro::RunCalibrationWmPass(*run);
        talmiro::RunPredictionWmPass(*run);
        if (run->StopFlag == 1) state.SkipWithError("a molecule stopped the run");
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * molecules);
    state.counters["per_molecule"] =
        benchmark::Counter(static_cast<double>(state.iterations() * molecules),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["target_per_molecule"] = kTargetSeconds;
}

BENCHMARK(BM_WholeMoleculePasses)->Unit(benchmark::kMillisecond);

}  // namespace
