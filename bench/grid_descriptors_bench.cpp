// Times the 3-D grid descriptors: one molecule-trial (the 625 columns of one
// molecule on one trial's box, its output read earlier in the stage) at 25,
// 50 and 100 heavy atoms, and the whole 3-D stage (the probe atom distance
// search with its 23 trials, then both 3-D passes) on the superimposed
// example.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/run_state.h"
#include "shape/grid_descriptors.h"
#include "shape/grid_passes.h"
#include "shape/probe_distance.h"
#include "shell/mopac_precheck.h"
#include "shell/pipeline.h"
#include "shell/qspr_table.h"
#include "shell/run_parameters.h"
#include "shell/run_setup.h"
#include "support/run_tables.h"

namespace {

namespace fs = std::filesystem;

class TempDirectory {
public:
    explicit TempDirectory(const std::string& tag) {
        path_ = fs::temp_directory_path() /
                ("talmiro_grid_bench_" + tag + "_" + std::to_string(::getpid()));
        fs::create_directories(path_);
    }
    ~TempDirectory() { fs::remove_all(path_); }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

std::string Fixed(double value, int width, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);
    return text;
}

// text placed so that its last character stands at position last (from 1)
// of the record, after what the record holds already.
void Place(std::string& record, const std::string& text, std::size_t last) {
    if (record.size() + text.size() < last) record.append(last - text.size() - record.size(), ' ');
    record += text;
}

// An output holding only the records the 3-D stage reads: the net charges
// with the dipole table, the coordinates and the end marker.  Heavy atoms
// (C, N, O in turn) on a jittered lattice, about 1.5 angstroms apart.  Each
// record is written as the reader sees it after the leading blanks:
//   1          C          -0.143582        4.1436     1.10526     3.03833
//   1         C                  1.3970     0.0000     0.0000
void WriteHeavyMolecule(const fs::path& path, int atoms) {
    std::ofstream out(path);
    out << "              NET ATOMIC CHARGES AND DIPOLE CONTRIBUTIONS\n\n"
        << "  ATOM NO.   TYPE          CHARGE      No. of ELECS.   s-Pop       p-Pop\n";
    const char* symbols[] = {"C", "N", "O"};
    unsigned state = 12345u;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<double>((state >> 8) % 10000) / 10000.0;
    };
    for (int k = 1; k <= atoms; ++k) {
        std::string record = std::to_string(k);
        Place(record, symbols[k % 3], 12);
        Place(record, Fixed(next() - 0.5, 9, 6), 31);
        out << "    " << record << "        4.0000     1.00000     3.00000\n";
    }
    out << " DIPOLE           X         Y         Z       TOTAL\n"
        << " POINT-CHG.     0.000     0.000     0.000     0.000\n"
        << " HYBRID         0.000     0.000     0.000     0.000\n"
        << " SUM            0.000     0.000     0.000     0.000\n\n\n"
        << "          CARTESIAN COORDINATES\n\n"
        << "    NO.       ATOM                     X          Y          Z\n\n";
    for (int k = 1; k <= atoms; ++k) {
        const int i = (k - 1) % 5, j = (k - 1) / 5 % 5, l = (k - 1) / 25;
        std::string record = std::to_string(k);
        Place(record, symbols[k % 3], 11);
        Place(record, Fixed(1.5 * (i - 2) + 0.3 * next(), 10, 4), 36);
        Place(record, Fixed(1.5 * (j - 2) + 0.3 * next(), 10, 4), 47);
        Place(record, Fixed(1.5 * (l - 2) + 0.3 * next(), 10, 4), 58);
        out << "    " << record << "\n";
    }
    out << "\n== MOPAC DONE ==\n";
}

void BM_GridMoleculeTrial(benchmark::State& state) {
    const int atoms = static_cast<int>(state.range(0));
    TempDirectory dir("trial" + std::to_string(atoms));
    WriteHeavyMolecule(dir.Path() / "Heavy.out", atoms);
    auto run = std::make_unique<talmiro::Run>();
    run->Directory = dir.Path();
    run->CurrentMoleculeName = "Heavy";
    run->MoleculeIndex = 1;
    talmiro::testing::SetDescriptorCell(*run, 1, 1, static_cast<double>(atoms));
    const talmiro::GridBoxSigns ordinary{1, -1, 1, -1, 1, -1};
    talmiro::BuildGridBox(*run, ordinary, 1.8);
    talmiro::ComputeGridDescriptors(*run);  // the stage's one reading
    if (run->StopFlag == 1 || run->AtomCount != atoms) state.SkipWithError("output not read");
    int trial = 0;
    for (auto _ : state) {
        talmiro::BuildGridBox(*run, ordinary, 1.8 + 0.1999 * trial);
        trial = (trial + 1) % 23;
        talmiro::ComputeGridDescriptors(*run);
        benchmark::DoNotOptimize(run->DescriptorTable(1, 537));
    }
}
BENCHMARK(BM_GridMoleculeTrial)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

// The example after its whole-molecule passes and the overlap count, as
// the driver hands it to the 3-D stage; every iteration then runs the
// stage from its first reading of the outputs.
void BM_GridStageOnAlignedExample(benchmark::State& state) {
    TempDirectory dir("stage");
    const fs::path example = fs::path(TALMIRO_EXAMPLES_DIR) / "esol-aligned";
    for (const auto& entry : fs::directory_iterator(example))
        fs::copy_file(entry.path(), dir.Path() / entry.path().filename());
    auto run = std::make_unique<talmiro::Run>();
    run->Directory = dir.Path();
    run->TableFileName = "esolR";
    if (!talmiro::StartRun(*run)) state.SkipWithError("table not read");
    talmiro::StoreOptions(
        *run, talmiro::OptionsInput{{false, false, true, false, false}, " 1.8", " 6.2"});
    talmiro::CheckMopacOutputs(*run);
    talmiro::PrepareRun(*run);
    talmiro::RunCalibrationWmPass(*run);
    talmiro::RunPredictionWmPass(*run);
    if (run->StopFlag == 1) state.SkipWithError("whole-molecule passes stopped");
    talmiro::CountOverlappedAtoms(*run);
    if (!run->Run3DStage) state.SkipWithError("the example does not overlap");

    const double xMax = run->GridXMax, xMin = run->GridXMin, yMax = run->GridYMax,
                 yMin = run->GridYMin, zMax = run->GridZMax;
    const float zMin = run->GridZMin;
    for (auto _ : state) {
        state.PauseTiming();
        run->GridMolecules.reset();
        run->GridXMax = xMax;
        run->GridXMin = xMin;
        run->GridYMax = yMax;
        run->GridYMin = yMin;
        run->GridZMax = zMax;
        run->GridZMin = zMin;
        state.ResumeTiming();
        talmiro::ChooseProbeAtomDistance(*run);
        talmiro::RunCalibration3DPass(*run);
        talmiro::RunPrediction3DPass(*run);
    }
}
BENCHMARK(BM_GridStageOnAlignedExample)->Unit(benchmark::kMillisecond);

}  // namespace
