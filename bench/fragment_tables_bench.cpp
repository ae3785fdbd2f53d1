// Times the whole screening of sums and products of one run at N = 1000
// calibration molecules, writing excluded: the 3-D member over 625 grid
// columns, the whole-molecule member over 201 columns, the fragment member
// over K = 500 count and percent columns and a type-count pass pair over
// 112 columns -- about 940,000 pair correlations, every column qualifying.
// The run's directory does not exist, so no file is formed or written (a
// chunk file is refused as it is opened).  Beside it, the fragment block of
// the export with its files at N + M = 3000 and K = 500.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "common/run_state.h"
#include "derived/fragment_tables.h"
#include "derived/sums_products.h"
#include "support/run_tables.h"

namespace {

namespace fs = std::filesystem;

constexpr long kFragments = 500;
constexpr long kTypeCodes = 112;

// n calibration and m prediction molecules with random whole-molecule,
// grid, fragment and type-count columns and a random property, as the
// ranking leaves a run with K = 500.
std::unique_ptr<talmiro::Run> RandomRun(const fs::path& dir, long n, long m) {
    auto run = std::make_unique<talmiro::Run>();
    run->Directory = dir;
    run->TableFileName = "benchtable";
    run->CalibrationCount = n;
    run->PredictionCount = m;
    run->OptWmSumsProducts = 1;
    run->Opt3DSumsProducts = 1;
    const double nd = static_cast<double>(n);
    run->MinRSquared = std::floor(10000.0 * std::log(nd) / nd + 0.5) * 0.0001;
    const long molecules = n + m;
    std::mt19937_64 random(2026);
    std::uniform_real_distribution<double> grid(0.001, 10.0);
    std::normal_distribution<double> wm(5.0, 3.0);
    std::uniform_int_distribution<int> count(0, 4);
    std::uniform_real_distribution<double> percent(0.01, 60.0);
    for (long j = 1; j <= talmiro::kLastGridColumn; ++j)
        talmiro::testing::SetDescriptorCell(*run, 0, j, "d" + std::to_string(j));
    run->FragmentCounts.Dimension(molecules, 501);
    run->FragmentPercents.Dimension(molecules + 6, 501);
    run->ShapeMomentTable.Dimension(molecules, 12);
    for (long c = 1; c <= kFragments; ++c)
        run->FragmentPercents(molecules + 4, c) = "C" + std::to_string(c) + "H2O";
    for (long r = 1; r <= molecules; ++r) {
        talmiro::testing::SetDescriptorCell(*run, r, 0, "molecule-" + std::to_string(r));
        for (long j = 1; j <= talmiro::kLastWmDescriptorColumn; ++j)
            talmiro::testing::SetDescriptorCell(*run, r, j, wm(random));
        for (long j = talmiro::kFirstGridColumn; j <= talmiro::kLastGridColumn; ++j)
            talmiro::testing::SetDescriptorCell(*run, r, j, grid(random));
        if (r <= n)
            talmiro::testing::SetDescriptorCell(*run, r, talmiro::kPropertyColumn, wm(random));
        for (long c = 1; c <= kFragments; ++c) {
            const int k = count(random);
            if (k > 0) run->FragmentCounts(r, c) = static_cast<std::int32_t>(k);
            run->FragmentPercents(r, c) = percent(random);
        }
        for (long j = 1; j <= 12; ++j)
            run->ShapeMomentTable(r, j) = static_cast<float>(grid(random));
    }
    run->FragmentColumnCount = kFragments;
    run->FragmentCount = kFragments;
    run->MinFragmentEntropy = 0.6931f;
    return run;
}

// The type-count member's two passes over 112 count columns.
void TypeCountPasses(talmiro::Run& run, const talmiro::Table2<talmiro::Cell>& counts) {
    talmiro::ResetCombinedTable(run, run.CombinedTable, run.DescriptorTable);
    const talmiro::PairColumns columns(run, counts, 1, kTypeCodes,
                                       talmiro::HasCalibrationValueAboveMilli);
    for (talmiro::PairOperation operation :
         {talmiro::PairOperation::kSum, talmiro::PairOperation::kProduct}) {
        const talmiro::PairPassSpec pass{
            operation, operation == talmiro::PairOperation::kSum ? "sq" : "pq", "", "", nullptr,
            nullptr};
        talmiro::PairPass(run, run.CombinedTable, columns, pass);
    }
}

void BM_WholeScreening(benchmark::State& state) {
    const fs::path missing = fs::temp_directory_path() / "talmiro-bench-no-such-directory" /
                             std::to_string(std::random_device{}());
    auto run = RandomRun(missing, 1000, 0);
    std::mt19937_64 random(112);
    std::uniform_int_distribution<int> count(0, 6);
    talmiro::Table2<talmiro::Cell> types("TypeCounts", 1000, kTypeCodes);
    for (long r = 1; r <= 1000; ++r)
        for (long t = 1; t <= kTypeCodes; ++t)
            types(r, t) = static_cast<std::int32_t>(count(random));

    for (auto _ : state) {
        talmiro::Combine3DDescriptors(*run);
        talmiro::CombineWmDescriptors(*run);
        TypeCountPasses(*run, types);
        talmiro::CombineFragmentDescriptors(*run);
    }
    // Pairs: 3-D 2 x 195,000, whole-molecule 2 x 20,100, type counts
    // 2 x 6,216, fragments 4 x 124,750.
    state.counters["pairs"] = 2.0 * 195000 + 2.0 * 20100 + 2.0 * 6216 + 4.0 * 124750;
}

// nfr.des, vfr.des and SIM.des with their notes (the sums and products off).
void BM_FragmentFiles(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("talmiro-bench-fragment-tables-" +
                                                      std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    auto run = RandomRun(dir, 2500, 500);
    for (auto _ : state) {
        talmiro::SaveFragmentTables(*run);
        benchmark::DoNotOptimize(talmiro::SaveSimilarityTable(*run));
    }
    long bytes = 0;
    for (const char* file : {"nfr", "vfr", "SIM"})
        bytes += static_cast<long>(fs::file_size(dir / ("bench" + std::string(file) + ".des")));
    state.counters["des_bytes"] = static_cast<double>(bytes);
    fs::remove_all(dir);
}

BENCHMARK(BM_WholeScreening)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FragmentFiles)->Unit(benchmark::kMillisecond);

}  // namespace
