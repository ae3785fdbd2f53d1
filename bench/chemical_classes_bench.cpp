// Times the classification of a full table: 3000 molecules classified, sorted, the class table
// and the largest-class tables written in a fresh directory, the notice appended.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/run_state.h"
#include "models/chemical_classes.h"
#include "support/run_tables.h"

namespace {

void BM_ClassifyMolecules(benchmark::State& state) {
    const long molecules = static_cast<long>(state.range(0));
    const long prediction = molecules / 10;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("talmiro-bench-classes-" + std::to_string(::getpid()));
    auto run = std::make_unique<talmiro::Run>();
    run->Directory = dir;
    run->TableFileName = "benchtable";
    run->CalibrationCount = molecules - prediction;
    run->PredictionCount = prediction;
    // Fixed pseudo-random counts in the indicator columns, so the molecules spread over many
    // classes of uneven sizes.
    const long columns[] = {7, 8, 9, 10, 12, 29, 30, 38, 41, 42, 44, 54, 196};
    unsigned seed = 2024u;
    for (long i = 1; i <= molecules; ++i) {
        talmiro::testing::SetDescriptorCell(*run, i, talmiro::kMoleculeNameColumn,
                                            "molecule" + std::to_string(i));
        if (i <= molecules - prediction)
            talmiro::testing::SetDescriptorCell(*run, i, talmiro::kPropertyColumn,
                                                std::to_string(i % 97) + ".25");
        for (long column : columns) {
            seed = seed * 1103515245u + 12345u;
            talmiro::testing::SetDescriptorCell(*run, i, column,
                                                static_cast<int>((seed >> 16) % 7 < 5 ? 0 : 1));
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        state.ResumeTiming();
        talmiro::ClassifyMolecules(*run);
    }
    std::filesystem::remove_all(dir);
    state.SetItemsProcessed(state.iterations() * molecules);
}

BENCHMARK(BM_ClassifyMolecules)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
