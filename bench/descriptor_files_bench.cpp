// Times the descriptor table files of a full-size run: 3000 molecules with
// the grid columns, the descriptor table rounded in place first as in a
// run, then "who.des" (471 columns), "don.des" (276) and "grd.des" (626)
// with their report notes.  One iteration writes all three files.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "common/descriptor_rounding.h"
#include "common/run_state.h"
#include "derived/descriptor_export.h"
#include "support/run_tables.h"

namespace {

namespace fs = std::filesystem;

// The two counts sum to 3000 molecules: FullRun sizes its rows by the sum, and both benchmarks
// multiply their item counts by it.
constexpr long kCalibration = 2500;
constexpr long kPrediction = 500;

// Values of the sizes a run holds: counts, masses, charges, energies.
double Value(unsigned& seed, long column) {
    // Linear congruential step: the seed is passed by reference, so every call advances one shared
    // sequence and the fill order fixes each cell's value.
    seed = seed * 1103515245u + 12345u;
    // The bits above the low eight, reduced mod 1000000, give a unit value in [0, 1) in steps of
    // one millionth.
    const double unit = static_cast<double>((seed >> 8) % 1000000) / 1000000.0;
    // The column modulo 4 picks the kind of value: column 4 gives a whole count from 0 to 29,
    // column 5 gives up to 500, column 6 gives a value in [-0.5, 0.5).
    switch (column % 4) {
        case 0:
            return static_cast<double>(static_cast<int>(unit * 30));
        case 1:
            return 500.0 * unit;
        case 2:
            return unit - 0.5;
        default:
            // The remaining columns get negative values down to about -12345.68.
            return -12345.678901 * unit;
    }
}

std::unique_ptr<talmiro::Run> FullRun(const fs::path& dir) {
    auto run = std::make_unique<talmiro::Run>();
    run->Directory = dir;
    run->TableFileName = "benchtable";
    run->CalibrationCount = kCalibration;
    run->PredictionCount = kPrediction;
    run->Run3DStage = true;
    const long molecules = kCalibration + kPrediction;
    unsigned seed = 2024u;
    // Row 0 holds the headers "d1", "d2", and so on, up to the last grid column.
    for (long j = 1; j <= talmiro::kLastGridColumn; ++j)
        talmiro::testing::SetDescriptorCell(*run, 0, j, "d" + std::to_string(j));
    // The pair-class table is dimensioned here before any of its cells, row 0 included, are
    // written.
    run->PairClassDistanceTable.Dimension(molecules, talmiro::kPairClassLastColumn);
    for (long j = 1; j <= talmiro::kPairClassLastColumn; ++j)
        run->PairClassDistanceTable(0, j) = "p" + std::to_string(j);
    for (long r = 1; r <= molecules; ++r) {
        const std::string name = "molecule-number-" + std::to_string(r);
        // Column 0 of both tables carries the same molecule name in row r.
        talmiro::testing::SetDescriptorCell(*run, r, 0, name);
        run->PairClassDistanceTable(r, 0) = name;
        for (long j = 1; j <= talmiro::kLastWmDescriptorColumn; ++j)
            talmiro::testing::SetDescriptorCell(*run, r, j, Value(seed, j));
        // Grid columns are scaled by 0.01, so they are a hundredth the size of the whole-molecule
        // values.
        for (long j = talmiro::kFirstGridColumn; j <= talmiro::kLastGridColumn; ++j)
            talmiro::testing::SetDescriptorCell(*run, r, j, Value(seed, j) * 0.01);
        for (long j = 1; j <= talmiro::kPairClassLastColumn; ++j)
            run->PairClassDistanceTable(r, j) = Value(seed, j);
    }
    return run;
}

// A random_device suffix separates concurrent runs, and remove_all clears anything left under that
// name.
fs::path FreshDirectory() {
    const fs::path dir = fs::temp_directory_path() / ("talmiro-bench-descriptor-files-" +
                                                      std::to_string(std::random_device{}()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void BM_ScreenDescriptors(benchmark::State& state) {
    const fs::path dir = FreshDirectory();
    auto run = FullRun(dir);
    for (auto _ : state) {
        // The same run is screened again on every iteration; items are molecules times the last
        // grid column.
        talmiro::ScreenDescriptors(*run);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (kCalibration + kPrediction) *
                            talmiro::kLastGridColumn);
    fs::remove_all(dir);
}

void BM_SaveDescriptorTables(benchmark::State& state) {
    const fs::path dir = FreshDirectory();
    auto run = FullRun(dir);
    // The table is screened once before timing, so the saves write already rounded values.
    talmiro::ScreenDescriptors(*run);
    for (auto _ : state) {
        talmiro::SaveDescriptorTables(*run);
        // The report file is deleted after each save, so every iteration starts without it.
        fs::remove(dir / "rezultat.rez");
    }
    // Rows are the molecules plus the header row, multiplied by the three files' column counts
    // (471 + 276 + 626 = 1373).
    state.SetItemsProcessed(state.iterations() * (kCalibration + kPrediction + 1) *
                            (471 + 276 + 626));
    // The sizes come from the last iteration's files, named from the table file name plus who, don
    // and grd.
    state.counters["bytes_written"] = static_cast<double>(fs::file_size(dir / "benchwho.des") +
                                                          fs::file_size(dir / "benchdon.des") +
                                                          fs::file_size(dir / "benchgrd.des"));
    fs::remove_all(dir);
}

BENCHMARK(BM_ScreenDescriptors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveDescriptorTables)->Unit(benchmark::kMillisecond);

}  // namespace
