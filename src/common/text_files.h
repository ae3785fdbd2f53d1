#pragma once

#include <filesystem>
#include <string_view>

namespace talmiro {

// Opens the file for appending (creating it when absent), writes line and a
// CR LF, and closes it again, so the file on disk is whole after every line.
// False when the line could not be written.
[[nodiscard]] bool AppendCrLfLine(const std::filesystem::path& file, std::string_view line);

}  // namespace talmiro
