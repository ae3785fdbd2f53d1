#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace talmiro {

// Opens the file for appending (creating it when absent), writes line and a
// CR LF, and closes it again, so the file on disk is whole after every line.
// False when the line could not be written; then the file is cut back to its
// length before, so no part of the line stays, and errno tells why.
[[nodiscard]] bool AppendCrLfLine(const std::filesystem::path& file, std::string_view line);
// The same for a block of lines, written with one opening of the file.
[[nodiscard]] bool AppendCrLfLines(const std::filesystem::path& file,
                                   const std::vector<std::string>& lines);

}  // namespace talmiro
