// Times ComputeQscDescriptors at its limits: N = 3000 calibration molecules
// with all 112 types varying (the type-count table and "qsn.des", the sums
// and products of 6216 pairs each with their chunk files, and the refusal of
// the model, 112 being too many), and the model itself at k = 99.
//
// Counts come either from one latent size per molecule (every type grows
// with it and so does the property, as in a homologous series: almost every
// sum and product is kept and written) or independently of each other and of
// the property (a few pairs kept by chance).

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "common/run_state.h"
#include "models/qsc_model.h"
#include "support/run_tables.h"

namespace {

namespace fs = std::filesystem;

fs::path FreshDirectory() {
    const fs::path dir =
        fs::temp_directory_path() / ("talmiro-bench-qsc-" + std::to_string(std::random_device{}()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::unique_ptr<talmiro::Run> CountRun(const fs::path& dir, long n, long types, bool sizeLinked) {
    auto run = std::make_unique<talmiro::Run>();
    run->Directory = dir;
    run->TableFileName = "benchtable";
    run->CalibrationCount = n;
    run->PredictionCount = 0;
    run->OptWmSumsProducts = 1;
    const double nd = static_cast<double>(n);
    run->MinRSquared =
        std::min(0.4, std::max(0.005, std::floor(10000.0 * std::log(nd) / nd + 0.5) * 0.0001));
    run->TypeCounts.Dimension(n, talmiro::kTypeCodeCount);
    run->TypeCounts.Fill(1, n, 1, talmiro::kTypeCodeCount, talmiro::Cell(0));
    run->QscTable.Dimension(n, talmiro::kTypeCodeCount);
    run->QscTable.Fill(0, 0, 1, talmiro::kTypeCodeCount, talmiro::Cell(" "));
    run->QscTable.Fill(1, n, 1, talmiro::kTypeCodeCount, talmiro::Cell(0));
    run->TypeUsed.Dimension(talmiro::kTypeCodeCount);

    std::mt19937_64 random(2024);
    std::uniform_int_distribution<int> size(1, 30);
    std::uniform_int_distribution<int> count(0, 6);
    std::normal_distribution<double> noise(0.0, 0.8);
    for (long r = 1; r <= n; ++r) {
        talmiro::testing::SetDescriptorCell(*run, r, 0, "molecule-" + std::to_string(r));
        const int s = size(random);
        double property = noise(random);
        for (long t = 1; t <= types; ++t) {
            const int c = sizeLinked ? (s * static_cast<int>(t % 4 + 1)) / 4 + count(random) % 2
                                     : count(random);
            if (c != 0) run->TypeCounts(r, t) = static_cast<double>(c);
            property += (sizeLinked || t % 11 == 0) ? -0.01 * c : 0.0;
        }
        talmiro::testing::SetDescriptorCell(*run, r, talmiro::kPropertyColumn, property);
    }
    return run;
}

long KeptColumns(const fs::path& dir) {
    long kept = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.find("sq") == std::string::npos && name.find("pq") == std::string::npos) continue;
        std::ifstream in(entry.path());
        std::string header;
        std::getline(in, header);
        for (char c : header) kept += c == '\t' ? 1 : 0;
        kept -= 1;
    }
    return kept;
}

// state.range(0): 1 counts linked to a latent size, 0 independent counts;
// state.range(1): the number of varying types; state.range(2): 1 with the
// sums and products, 0 without.
void BM_ComputeQscDescriptors(benchmark::State& state) {
    const fs::path dir = FreshDirectory();
    auto run = CountRun(dir, 3000, state.range(1), state.range(0) == 1);
    run->OptWmSumsProducts = static_cast<int>(state.range(2));
    for (auto _ : state) talmiro::ComputeQscDescriptors(*run);
    state.counters["k"] = static_cast<double>(run->QscPredictorCount);
    state.counters["kept"] = static_cast<double>(KeptColumns(dir));
    fs::remove_all(dir);
}

BENCHMARK(BM_ComputeQscDescriptors)
    ->Args({1, 112, 1})
    ->Args({0, 112, 1})
    ->Args({0, 99, 1})
    ->Args({0, 99, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
