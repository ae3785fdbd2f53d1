// A libFuzzer target: the input's bytes become one file of a small working
// directory (which one depends on TALMIRO_FUZZ_TARGET, the target's name),
// the whole pipeline runs on it, and a broken property of the finished run
// aborts with its description, so libFuzzer keeps the input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/number_mutator.h"
#include "fuzz/whole_run_harness.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

// Every input is text with numbers in fields: one mutation in three puts an
// edge value into a number, the others are libFuzzer's own.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    std::mt19937_64 random(seed);
    if (random() % 3 != 0) return LLVMFuzzerMutate(data, size, maxSize);
    std::string text(reinterpret_cast<const char*>(data), size);
    if (!talmiro::fuzz::ReplaceOneNumber(text, random()) || text.size() > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, text.data(), text.size());
    return text.size();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static talmiro::fuzz::Workspace workspace(talmiro::fuzz::SettingOf(TALMIRO_FUZZ_TARGET));
    const std::vector<std::string> problems =
        workspace.RunWith(std::string_view(reinterpret_cast<const char*>(data), size));
    if (problems.empty()) return 0;
    for (const std::string& problem : problems)
        std::fprintf(stderr, "%s: %s\n", TALMIRO_FUZZ_TARGET, problem.c_str());
    std::abort();
}
