#include "common/text_files.h"

namespace talmiro {

bool WriteWholeText(const std::filesystem::path& file, FileAccess access, bool startEmpty,
                    std::string_view text, FileError* error) {
    // Every step goes to the one descriptor: the file that was found
    // regular is the one cut, written and, after a failed write, cut back,
    // whatever the name holds meanwhile.
    RegularFile out(file, access);
    const bool written = out.IsOpen() && (!startEmpty || out.CutTo(0)) && out.AppendWhole(text) &&
                         out.Close();
    if (!written && error != nullptr) *error = out.Error();
    return written;
}

std::string CrLfText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) (text += line) += "\r\n";
    return text;
}

bool AppendCrLfLines(const std::filesystem::path& file, const std::vector<std::string>& lines,
                     FileError* error) {
    return WriteWholeText(file, FileAccess::AppendOrCreate, false, CrLfText(lines), error);
}

}  // namespace talmiro
