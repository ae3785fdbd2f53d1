#include "disk/appended_file.h"

#include "disk/replacing_file.h"

namespace talmiro {

AppendedFile AppendedFile::MakeAnew(const std::filesystem::path& name, std::string_view text,
                                    const FileRules& rules, FileError& error) {
    ReplacingFile fresh(name, NameRule::kReplace, rules);
    fresh.Write(text);
    AppendedFile made;
    made.file_ = fresh.TakeNameKeepingOpen();
    if (!made.IsOpen()) error = fresh.Error();
    return made;
}

bool AppendedFile::Append(std::string_view text) {
    return file_.AppendWhole(text);
}

bool AppendToFile(const std::filesystem::path& name, std::string_view text, const FileRules& rules,
                  FileError* error) {
    // Every step goes to the one descriptor: the file that was found
    // regular is the one written and, after a failed write, cut back,
    // whatever the name holds meanwhile.
    RegularFile out(name, FileAccess::AppendSole, rules);
    const bool written = out.IsOpen() && out.AppendWhole(text) && out.Close();
    if (!written && error != nullptr) *error = out.Error();
    return written;
}

}  // namespace talmiro
