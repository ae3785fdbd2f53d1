#include "common/text_files.h"

#include <fstream>

namespace talmiro {

bool AppendCrLfLine(const std::filesystem::path& file, std::string_view line) {
    std::ofstream out(file, std::ios::binary | std::ios::out | std::ios::app);
    if (!out) return false;
    out << line << "\r\n";
    out.close();
    return !out.fail();
}

bool AppendCrLfLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::ofstream out(file, std::ios::binary | std::ios::out | std::ios::app);
    if (!out) return false;
    for (const std::string& line : lines) out << line << "\r\n";
    out.close();
    return !out.fail();
}

}  // namespace talmiro
