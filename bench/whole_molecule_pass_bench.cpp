// Times the two whole-molecule loops over the example table (100
// calibration and 20 prediction molecules) as the pipeline runs them: a run
// set up by the table reading, the pre-check and the run set-up in a copy of
// the example directory, then every molecule's per-molecule procedure with
// its fragment registry.  The figure per molecule is the time per item.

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

namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(TALMIRO_EXAMPLES_DIR) / "esol";

// A copy of the example directory: the passes write the report and the
// shape coordinate file into their working directory.
class WorkDirectory {
public:
    WorkDirectory() {
        path_ = fs::temp_directory_path() / ("talmiro_pass_bench_" + std::to_string(::getpid()));
        fs::create_directories(path_);
        for (const auto& entry : fs::directory_iterator(kExamples))
            fs::copy_file(entry.path(), path_ / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    }
    ~WorkDirectory() { fs::remove_all(path_); }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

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
    const WorkDirectory work;
    long molecules = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The shape coordinate file grows by every run: start each afresh.
        fs::remove(work.Path() / "esolASHP.des");
        auto run = PreparedRun(work.Path());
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
}

BENCHMARK(BM_WholeMoleculePasses)->Unit(benchmark::kMillisecond);

}  // namespace
