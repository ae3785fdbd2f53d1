// Times the screened sums and products: the 3-D member over 625 qualifying
// grid columns (390,000 pairs, sums and products) at N = 1000 and N = 3000
// calibration molecules, the whole-molecule member at N = 3000, and the
// writing of full chunk files.  Independent random columns keep, by chance,
// the pairs whose r^2 reaches MinRSquared (about 0.8 %), as a real screening
// keeps few; every kept column is written.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "common/descriptor_files.h"
#include "common/run_state.h"
#include "derived/sums_products.h"
#include "support/run_tables.h"

namespace {

namespace fs = std::filesystem;

fs::path FreshDirectory() {
    const fs::path dir = fs::temp_directory_path() /
                         ("talmiro-bench-sums-products-" + std::to_string(std::random_device{}()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A run of n calibration molecules with random grid and whole-molecule
// columns and a random property; MinRSquared as the run parameters give it.
std::unique_ptr<talmiro::Run> RandomRun(const fs::path& dir, long n) {
    auto run = std::make_unique<talmiro::Run>();
    run->Directory = dir;
    run->TableFileName = "benchtable";
    run->CalibrationCount = n;
    run->PredictionCount = 0;
    run->OptWmSumsProducts = 1;
    run->Opt3DSumsProducts = 1;
    const double nd = static_cast<double>(n);
    run->MinRSquared = std::floor(10000.0 * std::log(nd) / nd + 0.5) * 0.0001;
    std::mt19937_64 random(2024);
    std::uniform_real_distribution<double> grid(0.001, 10.0);
    std::normal_distribution<double> wm(5.0, 3.0);
    for (long j = 1; j <= talmiro::kLastGridColumn; ++j)
        talmiro::testing::SetDescriptorCell(*run, 0, j, "d" + std::to_string(j));
    for (long r = 1; r <= n; ++r) {
        talmiro::testing::SetDescriptorCell(*run, r, 0, "molecule-" + std::to_string(r));
        for (long j = 1; j <= talmiro::kLastWmCandidateColumn; ++j)
            talmiro::testing::SetDescriptorCell(*run, r, j, wm(random));
        for (long j = talmiro::kFirstGridColumn; j <= talmiro::kLastGridColumn; ++j)
            talmiro::testing::SetDescriptorCell(*run, r, j, grid(random));
        talmiro::testing::SetDescriptorCell(*run, r, talmiro::kPropertyColumn, wm(random));
    }
    return run;
}

long DesBytes(const fs::path& dir) {
    long bytes = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".des") bytes += static_cast<long>(entry.file_size());
    return bytes;
}

// The kept columns of all chunk files: the cells of their header lines
// after "Cases".
long KeptColumns(const fs::path& dir) {
    long kept = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".des") continue;
        std::ifstream in(entry.path());
        std::string header;
        std::getline(in, header);
        kept += static_cast<long>(std::count(header.begin(), header.end(), '\t')) - 1;
    }
    return kept;
}

void BM_Combine3DDescriptors(benchmark::State& state) {
    const fs::path dir = FreshDirectory();
    auto run = RandomRun(dir, state.range(0));
    for (auto _ : state) talmiro::Combine3DDescriptors(*run);
    state.counters["des_bytes"] = static_cast<double>(DesBytes(dir));
    state.counters["kept"] = static_cast<double>(KeptColumns(dir));
    fs::remove_all(dir);
}

void BM_CombineWmDescriptors(benchmark::State& state) {
    const fs::path dir = FreshDirectory();
    auto run = RandomRun(dir, state.range(0));
    for (auto _ : state) talmiro::CombineWmDescriptors(*run);
    state.counters["des_bytes"] = static_cast<double>(DesBytes(dir));
    state.counters["kept"] = static_cast<double>(KeptColumns(dir));
    fs::remove_all(dir);
}

// One chunk of 1000 kept columns at N molecules, written with its note.
void BM_ChunkFile(benchmark::State& state) {
    const fs::path dir = FreshDirectory();
    auto run = RandomRun(dir, state.range(0));
    talmiro::ResetCombinedTable(*run, run->CombinedTable, run->DescriptorTable);
    std::mt19937_64 random(7);
    std::normal_distribution<double> value(20.0, 15.0);
    for (long c = 1; c <= talmiro::kChunkColumnLimit; ++c) {
        run->CombinedTable(0, c) = "d" + std::to_string(c) + "+d" + std::to_string(c + 1);
        for (long r = 1; r <= state.range(0); ++r) run->CombinedTable(r, c) = value(random);
    }
    const talmiro::DescriptorTableFile file{
        "sg1.des", talmiro::DesColumns::UpToUnusedColumn(talmiro::kChunkColumnLimit),
        talmiro::DesRounding::kRound4ZeroReplacement, true};
    for (auto _ : state) talmiro::WriteDesTable(*run, file, run->CombinedTable);
    const double bytes = static_cast<double>(fs::file_size(dir / "benchsg1.des"));
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    fs::remove_all(dir);
}

BENCHMARK(BM_Combine3DDescriptors)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CombineWmDescriptors)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChunkFile)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
