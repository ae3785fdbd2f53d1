// Times the 'frg' model at its limits: N = 3000 calibration molecules and
// k = 100 predictors (the normal equations, the elimination, the
// predictions, the report block and "frg.des").

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "common/run_state.h"
#include "models/frg_model.h"
#include "support/run_tables.h"

namespace {

void BM_ComputeFrgDescriptor(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("frg_bench_" + std::to_string(::getpid()));
    // The directory is created first because the model writes "frg.des" into it.
    std::filesystem::create_directories(dir);
    auto run = std::make_unique<talmiro::Run>();
    run->Directory = dir;
    run->TableFileName = "bench";
    const long n = 3000;
    // There are 120 candidate fragment columns; the "k" counter reports how many predictors the
    // model actually kept.
    const long columns = 120;
    run->CalibrationCount = n;
    run->PredictionCount = 0;
    run->MinRSquared = 0.005;
    run->FragmentCount = columns;
    // The six extra rows hold labels: row n + 4 gets each column's formula text.
    run->FragmentPercents.Dimension(n + 6, 501);
    run->FragmentCounts.Dimension(n, 501);

    unsigned seed = 2024u;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (long c = 1; c <= columns; ++c)
        run->FragmentPercents(n + 4, c) = "C" + std::to_string(c) + "H" + std::to_string(c % 7);
    for (long r = 1; r <= n; ++r) {
        talmiro::testing::SetDescriptorCell(*run, r, 0, "molecule" + std::to_string(r));
        double property = 0.5;
        for (long c = 1; c <= columns; ++c) {
            // The percent runs from 0.01 up to just under 40.01.
            const double percent = 0.01 + static_cast<double>(next() % 400000) / 10000.0;
            run->FragmentPercents(r, c) = percent;
            run->FragmentCounts(r, c) = static_cast<std::int32_t>(1 + next() % 3);
            // Only every fifth column feeds the property, so those columns correlate with it and
            // the rest are noise.
            if (c % 5 == 0) property += 0.02 * percent;
        }
        // Noise in [0, 1) is added so the property is not an exact sum of percents.
        talmiro::testing::SetDescriptorCell(*run, r, talmiro::kPropertyColumn,
                                            property + static_cast<double>(next() % 1000) / 1000.0);
    }

    for (auto _ : state) {
        talmiro::ComputeFrgDescriptor(*run);
        benchmark::DoNotOptimize(run->FisherF);
    }
    // FrgPredictorCount is read after the loop, from the last iteration's model.
    state.counters["k"] = static_cast<double>(run->FrgPredictorCount);
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_ComputeFrgDescriptor)->Unit(benchmark::kMillisecond);

}  // namespace
