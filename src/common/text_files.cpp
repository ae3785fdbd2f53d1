#include "common/text_files.h"

namespace talmiro {

std::string CrLfText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) (text += line) += "\r\n";
    return text;
}

bool AppendCrLfLines(const std::filesystem::path& file, const std::vector<std::string>& lines,
                     FileError* error, const FileRules& rules) {
    // Every step goes to the one descriptor: the file that was found
    // regular is the one written and, after a failed write, cut back,
    // whatever the name holds meanwhile.
    RegularFile out(file, FileAccess::AppendSole, rules);
    const bool written = out.IsOpen() && out.AppendWhole(CrLfText(lines)) && out.Close();
    if (!written && error != nullptr) *error = out.Error();
    return written;
}

}  // namespace talmiro
