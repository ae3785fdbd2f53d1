#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/regular_file.h"

namespace talmiro {

// A file written whole or not at all, under its own name in its own folder:
// the text goes to a fresh file made beside the name, which takes the name
// only once complete and flushed to disk, and the folder is flushed after
// the name is taken, so a file committed outlasts a crash or a power loss
// under its name (Commit).  Until then, and when anything fails, the name
// keeps what it held and the fresh file is removed.  The flushes may keep
// the disk busy for a while: the window's thread has a file committed by
// another (BandedFileWriter, WhileTheWindowAnswers).
//
// The fresh file is NAME.new- followed by eight random letters and digits,
// tried again while a name is taken: neither a fresh file left by a run
// that was killed nor a file of another user of a shared folder can keep
// it from being made.  It is never more readable than the file it
// replaces, so a file the user made private is never readable by others
// while its successor is written: it is made with that file's permission
// bits less the umask, and given back what the umask took before anything
// is written.  Just before it takes the name it gets the bits the replaced
// file has then, which the owner may have changed meanwhile.
//
// The name itself is looked at, never followed.  Nothing there, a regular
// file, or a symbolic link may be replaced: a regular file only when this
// process may write it, as if it were written in place, and never one of
// the run's inputs (FileRules::inputs), under whatever name; a link is
// replaced by the new file, and the file it led to is never opened for
// writing.  Anything else (a folder, a FIFO, a device, a socket) is refused
// at once, before anything is written.  A file with a second name (a hard
// link) is replaced under this name alone: the other name keeps the earlier
// content.
class ReplacingFile {
public:
    explicit ReplacingFile(std::filesystem::path target, const FileRules& rules = FileRules{});
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // False when the name may not be replaced or no fresh file could be
    // made: nothing can be written.
    bool IsOpen() const { return fresh_.IsOpen(); }
    // Why the file could not be made, written or given its name.
    const FileError& Error() const { return error_; }

    void Write(std::string_view text);

    // The part of a commit that may wait for another program, not for the
    // disk: writes what is still gathered and asks the name's own file
    // whether it may be replaced, which opens it (a lease on it is waited
    // out on this thread, as the rules say).  False when anything went wrong
    // or the name may not be replaced.  The commit does it unless done.
    bool Prepare();
    // Prepares unless done, flushes the fresh file to disk, closes it, gives
    // it the name and flushes the folder; false (and the name as it was)
    // when anything went wrong or the name may not be replaced.  A folder
    // that cannot be flushed after the rename is told as a failure too,
    // though the name then holds the new file, which may not outlast a
    // crash.
    bool Commit();
    // Gives the fresh file the name as Commit does, but keeps it open, for
    // appending to and reading from (an open file only when it took the
    // name), and flushes nothing to disk: the file is not saved yet, and its
    // owner flushes it when it says so (the report, made so at the start of
    // a run and saved at Quit; a crash in between leaves a run's report
    // unfinished whatever was flushed, and the earlier one is not kept).
    RegularFile CommitKeepingOpen();

private:
    bool Flush();
    bool FlushToDisk();
    bool FlushTheNameToDisk();
    bool Fail(const FileError& why);
    bool MayReplaceTarget();
    bool TakeTheName();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    RegularFile fresh_;
    std::string buffer_;
    bool failed_ = false;
    bool prepared_ = false;
    FileError error_;
    FileRules rules_;
};

// Replaces the file at target by one holding content, through a
// ReplacingFile; true when it was written whole, else `error` (when given)
// tells why not.
[[nodiscard]] bool ReplaceFileContent(const std::filesystem::path& target, std::string_view content,
                                      const FileRules& rules = FileRules{},
                                      FileError* error = nullptr);

}  // namespace talmiro
