// Times the fragment ranking at its limits: 500 registered types over
// N + M = 3000 molecules (the filling of absent percents, one correlation
// per present type, the exchange sort and the moving of both tables).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "common/run_state.h"
#include "models/fragment_ranking.h"
#include "support/run_tables.h"

namespace {

void BM_RankSignificantFragments(benchmark::State& state) {
    auto run = std::make_unique<talmiro::Run>();
    const long n = 2500;
    const long m = 500;
    const long molecules = n + m;
    const long types = 500;
    run->CalibrationCount = n;
    run->PredictionCount = m;
    run->MinRSquared = 0.0031;
    run->MaxSignificantFragments = 10;
    run->FragmentPercents.Dimension(molecules + 6, 501);
    run->FragmentPercents.Fill(1, molecules, 1, 501, talmiro::Cell(0));
    run->FragmentCounts.Dimension(molecules, 501);
    run->FragmentCounts.Fill(1, molecules, 1, 501, talmiro::Cell(0));

    // Each molecule holds a dozen pseudo-random types; the property follows
    // some of them, so the r² differ and the sort has work to do.
    unsigned seed = 12345u;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (long c = 1; c <= types; ++c) {
        run->FragmentPercents(0, c) = 10.0 * static_cast<double>(c) + 0.5;
        run->FragmentPercents(molecules + 4, c) = "C" + std::to_string(c) + "H";
        run->FragmentPercents(molecules + 6, c) = "molecule" + std::to_string(c) + ".out";
    }
    for (long r = 1; r <= molecules; ++r) {
        double property = 1.0;
        talmiro::testing::SetDescriptorCell(*run, r, 2, 80.0 + static_cast<double>(next() % 400));
        for (int k = 0; k < 12; ++k) {
            const long c = 1 + static_cast<long>(next() % types);
            const double percent = 1.0 + static_cast<double>(next() % 5000) / 100.0;
            run->FragmentPercents(r, c) = percent;
            run->FragmentCounts(r, c) = static_cast<std::int32_t>(1 + next() % 3);
            if (c % 7 == 0) property += 0.01 * percent;
        }
        if (r <= n)
            talmiro::testing::SetDescriptorCell(*run, r, talmiro::kPropertyColumn, property);
    }

    const talmiro::Table2<talmiro::Cell> percents = run->FragmentPercents;
    const talmiro::Table2<talmiro::Cell> counts = run->FragmentCounts;
    for (auto _ : state) {
        state.PauseTiming();
        run->FragmentPercents = percents;
        run->FragmentCounts = counts;
        state.ResumeTiming();
        talmiro::RankSignificantFragments(*run);
        benchmark::DoNotOptimize(run->FragmentCount);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_RankSignificantFragments)->Unit(benchmark::kMillisecond);

}  // namespace
