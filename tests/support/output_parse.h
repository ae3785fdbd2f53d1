#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace talmiro::testing {

// A whitespace-token reading of a MOPAC output, written independently of
// the program's fixed-position reader, so tests can check the model against
// what the output prints.
struct ParsedOutput {
    std::vector<std::string> symbols;  // element symbol of atom k at k - 1
    std::vector<double> charges;       // net charge of atom k at k - 1
    // Every off-diagonal value of the bond-order block, keyed (i, j) with i < j.
    std::map<std::pair<int, int>, double> bondOrders;
    std::vector<double> valencies;  // diagonal of the bond-order block, by atom
    int hydrogenCount = 0;          // from the formula line
};

ParsedOutput ParseOutput(const std::filesystem::path& path);

}  // namespace talmiro::testing
