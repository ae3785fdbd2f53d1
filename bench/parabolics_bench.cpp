// Times the parabolic descriptors at the largest table (N = 3000, every one
// of the 826 candidates examined and most accepted), and the least-squares
// solver at the models' largest fit (k = 100 predictors on 3000 rows).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "common/least_squares.h"
#include "common/run_state.h"
#include "derived/parabolics.h"
#include "support/run_tables.h"

namespace {

// A linear congruential generator with a fixed seed, so every benchmark run builds the same table;
// unsigned arithmetic wraps, so the state update never overflows.
class Lcg {
public:
    double Next() {  // in [0, 1)
        state_ = state_ * 1103515245u + 12345u;
        // Dropping the low 8 bits and taking the remainder by 100000 gives one of 100000 steps
        // from 0 to 0.99999.
        return static_cast<double>((state_ >> 8) % 100000u) / 100000.0;
    }

private:
    unsigned state_ = 12345u;
};

std::unique_ptr<talmiro::Run> MakeLargestRun() {
    auto run = std::make_unique<talmiro::Run>();
    const long n = talmiro::kMaxMoleculeLines;
    run->CalibrationCount = n;
    run->PredictionCount = 0;
    run->MinRSquared = 0.005;
    run->OptWmParabolics = 1;
    run->Opt3DParabolics = 1;
    run->ParabolaData.Dimension(n + 2, 21);
    Lcg random;
    for (long i = 1; i <= n; ++i) {
        talmiro::testing::SetDescriptorCell(*run, i, talmiro::kMoleculeNameColumn,
                                            "m" + std::to_string(i));
        talmiro::testing::SetDescriptorCell(*run, i, talmiro::kPropertyColumn,
                                            1.0 + 5.0 * random.Next());
    }
    // Each filled column has header "abc" and values that grow with the row's property: y = 4 with
    // draws 0.5 and 0.2 gives 0.5 + 2.0 + 0.2 = 2.7, so the columns correlate with the property.
    auto fill = [&](long column) {
        talmiro::testing::SetDescriptorCell(*run, 0, column, "abc");
        for (long i = 1; i <= n; ++i) {
            const double y = run->DescriptorTable(i, talmiro::kPropertyColumn).Number();
            talmiro::testing::SetDescriptorCell(*run, i, column,
                                                0.5 + y * random.Next() + random.Next());
        }
    };
    // The same generator runs on through every column, so each column gets different noise.
    for (long c = 1; c <= 201; ++c) fill(c);
    for (long c = talmiro::kFirstGridColumn; c <= talmiro::kLastGridColumn; ++c) fill(c);
    return run;
}

void BM_ParabolicsBothMembers(benchmark::State& state) {
    auto run = MakeLargestRun();
    long accepted = 0;
    for (auto _ : state) {
        talmiro::Compute3DParabolics(*run);
        // Assigned rather than added, so the counter reports the last iteration's acceptances from
        // both members, not a total over iterations.
        accepted = run->ParabolicCount;
        talmiro::ComputeWmParabolics(*run);
        accepted += run->ParabolicCount;
        // Forces the writes to the run to be kept, so the computation cannot be optimized away.
        benchmark::ClobberMemory();
    }
    state.counters["accepted"] = static_cast<double>(accepted);
}
BENCHMARK(BM_ParabolicsBothMembers)->Unit(benchmark::kMillisecond);

void BM_FitParabola(benchmark::State& state) {
    auto run = MakeLargestRun();
    // Column 7 is one of the columns filled above.
    run->CandidateColumn = 7;
    for (auto _ : state) {
        talmiro::FitParabola(*run);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FitParabola)->Unit(benchmark::kMicrosecond);

void BM_SolveNormalEquations(benchmark::State& state) {
    const long n = 3000;
    const long k = state.range(0);
    Lcg random;
    std::vector<double> values;
    // The input needs n·(k+1) values: 3000·101 = 303000 at k = 100.
    for (long i = 0; i < n * (k + 1); ++i) values.push_back(random.Next());
    talmiro::LeastSquaresInput input;
    input.rowCount = n;
    input.predictorCount = k;
    input.values = values;
    for (auto _ : state) {
        talmiro::LeastSquaresSolution fit = talmiro::SolveNormalEquations(input);
        // Keeps the solution alive so the solve is not optimized away.
        benchmark::DoNotOptimize(fit.coefficients.data());
    }
}
BENCHMARK(BM_SolveNormalEquations)->Arg(2)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
