#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "disk/regular_file.h"

namespace talmiro {

// A file the run appends to, one block at a time, each block whole or not
// at all: the second door to disk.  Two such files: the run's report, made
// anew by the run and appended to on its own descriptor until Quit saves
// it (FileSaver::SaveReport), and the shape coordinate file, appended to
// run after run under its name (AppendToFile) and flushed once at the run's
// end (FileSaver::FlushAppended).  A block that cannot be written whole (a
// full disk) leaves the file as it was before it: the file is cut back, on
// the same descriptor, to its length before.
class AppendedFile {
public:
    AppendedFile() = default;
    AppendedFile(AppendedFile&&) noexcept = default;
    AppendedFile& operator=(AppendedFile&&) noexcept = default;

    // Makes the file anew beside `name`, holding `text`, and gives it the
    // name, replacing what the name holds as a file written whole does
    // (disk/replacing_file.h: a link there is replaced, never followed; a
    // folder, a FIFO, a device or an input of the run refuses it), and keeps
    // it open for the blocks to come.  Nothing is flushed: the file is not
    // saved until its owner saves it.  Not open, and `error` tells why,
    // when it could not be made.
    static AppendedFile MakeAnew(const std::filesystem::path& name, std::string_view text,
                                 const FileRules& rules, FileError& error);

    bool IsOpen() const { return file_.IsOpen(); }
    // Why the last operation that failed did.
    const FileError& Error() const { return file_.Error(); }
    // Which file it is; none when it is not open.
    std::optional<FileIdentity> Identity() const { return file_.Identity(); }
    // Appends the text whole or not at all, on this very file, whatever its
    // name holds by now.
    bool Append(std::string_view text);
    // Every byte of the file, read by this descriptor, never by name.
    bool ReadFromStart(std::string& text) { return file_.ReadFromStart(text); }

private:
    friend class FileSaver;
    RegularFile file_;
};

// Appends the text, whole or not at all, to the file the name itself holds
// when no other name leads to it, or to one made now when nothing holds the
// name (FileAccess::AppendSole), with one opening of the file, which is
// closed again: the file is whole after every block.  A file appended to
// run after run is never reached through a link or a second name, which a
// folder from elsewhere could aim at any file of the user, an input of the
// run among them; a name that holds anything else is a file that cannot be
// written, never one the program waits on.  False when the text could not
// be written, and `error` (when given) tells why.
[[nodiscard]] bool AppendToFile(const std::filesystem::path& name, std::string_view text,
                                const FileRules& rules = FileRules{}, FileError* error = nullptr);

}  // namespace talmiro
