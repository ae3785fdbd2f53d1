// Times the correlation routine, the hot path of every screening step.
// items_per_second is correlations per second.

#include <benchmark/benchmark.h>

#include <memory>

#include "common/correlation.h"
#include "common/run_state.h"

namespace {

void BM_ComputeCorrelation(benchmark::State& state) {
    auto run = std::make_unique<talmiro::Run>();
    const long n = static_cast<long>(state.range(0));
    run->CalibrationCount = n;
    // A fixed pseudo-random column pair with spread, so the full path
    // (coefficients of variation passed, r computed) runs every time.
    unsigned seed = 12345u;
    for (long i = 1; i <= n; ++i) {
        seed = seed * 1103515245u + 12345u;
        double x = 1.0 + static_cast<double>((seed >> 8) % 10000) / 1000.0;
        seed = seed * 1103515245u + 12345u;
        double noise = static_cast<double>((seed >> 8) % 1000) / 1000.0;
        run->PairTable(i, 1) = x;
        run->PairTable(i, 2) = 0.5 * x + noise;
    }
    for (auto _ : state) {
        talmiro::ComputeCorrelation(*run);
        benchmark::DoNotOptimize(run->CorrelationR);
        benchmark::DoNotOptimize(run->CorrelationSee);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ComputeCorrelation)->Arg(100)->Arg(1000)->Arg(3000);

}  // namespace
