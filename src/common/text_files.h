#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/regular_file.h"

namespace talmiro {

// Opens the file for appending (creating it when absent), writes each line
// and a CR LF with one opening of the file, and closes it again, so the file
// on disk is whole after every block.  The file is opened through the one
// way in (regular_file.h): a name that holds no regular file is a file that
// cannot be written, never one the program waits on.  False when the lines
// could not be written; then the file is cut back to its length before, so
// no part of them stays, and `error` (when given) tells why.
[[nodiscard]] bool AppendCrLfLines(const std::filesystem::path& file,
                                   const std::vector<std::string>& lines,
                                   FileError* error = nullptr);

// The text of a file of these lines, each ended by CR LF.
std::string CrLfText(const std::vector<std::string>& lines);

// Writes text whole or not at all into a file opened with access, cut to
// nothing first when startEmpty; false, the file as it was after the cut,
// and `error` (when given) telling why, when it could not be written.
[[nodiscard]] bool WriteWholeText(const std::filesystem::path& file, FileAccess access,
                                  bool startEmpty, std::string_view text,
                                  FileError* error = nullptr);

}  // namespace talmiro
