#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace talmiro::testing {

// The cells of every line of a descriptor table file: each cell is followed
// by a TAB and each line by CR LF, so a line "a\tb\t" gives {"a", "b"}.  A
// line whose last cell has no TAB after it ends with a marker cell that no
// file holds, so a comparison shows the fault.
inline std::vector<std::vector<std::string>> DesCells(const std::filesystem::path& path) {
    std::vector<std::vector<std::string>> lines;
    for (const std::string& line : ReadCrLfLines(path)) {
        std::vector<std::string> cells;
        std::size_t start = 0;
        while (start < line.size()) {
            const std::size_t tab = line.find('\t', start);
            if (tab == std::string::npos) {
                cells.push_back("<no TAB after: " + line.substr(start) + ">");
                break;
            }
            cells.push_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        lines.push_back(cells);
    }
    return lines;
}

}  // namespace talmiro::testing
