#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/regular_file.h"

namespace talmiro {

// Opens the file for appending, writes each line and a CR LF with one
// opening of the file, and closes it again, so the file on disk is whole
// after every block.  The file is the one the name itself holds, when no
// other name leads to it, or one made now when nothing holds the name
// (FileAccess::AppendSole): a file appended run after run is never reached
// through a link or a second name, which a folder from elsewhere could aim
// at any file of the user, an input of the run among them.  A name that
// holds anything else is a file that cannot be written, never one the
// program waits on.  False when the lines could not be written; then the
// file is cut back to its length before, so no part of them stays, and
// `error` (when given) tells why.
[[nodiscard]] bool AppendCrLfLines(const std::filesystem::path& file,
                                   const std::vector<std::string>& lines,
                                   FileError* error = nullptr,
                                   const FileRules& rules = FileRules{});

// The text of a file of these lines, each ended by CR LF.
std::string CrLfText(const std::vector<std::string>& lines);

}  // namespace talmiro
