#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "disk/fresh_files.h"
#include "disk/regular_file.h"

namespace talmiro {

// How a file written beside its name takes the name once whole.
enum class NameRule {
    // Whatever the name holds is replaced, when it may be: the name's own
    // file is asked right before the rename.  A .des file, the report, a
    // class table this run wrote itself.
    kReplace,
    // A name the run means to be new (a class table's e222, e222_2, ...,
    // the name Quit saves a copy of the report under) is taken only while
    // nothing holds it, in one step that cannot replace (a rename that does
    // not replace, else a hard link).  Where the file system offers neither
    // (a VirtualBox shared folder, FUSE file systems without them), the
    // name is first claimed by an empty file made only while nothing holds
    // it, which the file then replaces by a plain rename, only while the
    // name still holds that claim (a swap of the claim in the instant
    // between that look and the rename is the one thing it cannot see).
    // When something took the name meanwhile, nothing is replaced, and the
    // file goes to the next name its owner
    // gives (OnNameTaken) or, when it gives none (or after a hundred taken
    // names in a row), is not saved, with EEXIST.  When the save fails after
    // the claim or after the name, or a program fault stops it there, the
    // name is given back while it holds what this run put there: nothing of
    // this run's stays under it (but for a claim whose identity the system
    // could not tell, which is left empty rather than risk removing another
    // file).
    kFresh,
};

// A file written whole or not at all, under its own name in its own folder.
// The text goes to a fresh file made beside the name, which takes the name
// only once complete, and the way to disk is one step (Save): the file is
// flushed to disk, then takes the name (asked again first, when it replaces
// what the name holds), then the folder is flushed, so a file saved
// outlasts a crash or a power loss under its name.  The flushes may keep
// the disk busy for a while: the window's thread has a file saved by
// another (FileSaver, disk/file_saver.h).
//
// What holds when something fails: a file that cannot be written whole, or
// whose flush fails (a full disk, an I/O error, a name that may not be
// replaced), never takes the name: the name keeps what it held, and the
// fresh file is removed.  Once the file has taken the name there is no way
// back: when the folder's flush after the rename fails, the new file holds
// the name and the earlier one is gone, and the file is still told as not
// saved, as its name may not outlast a crash.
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
// content.  A fresh name (NameRule::kFresh) that holds anything at all, a
// link that leads nowhere too, is refused at once with EEXIST.
//
// A claim of a fresh name (NameRule::kFresh) is an empty file of this
// run's under the name itself for the few steps before the rename: a
// signal that ends the program removes it as it does the fresh file (only
// while the name holds that very claim), but a program killed outright, or
// a power loss, may leave it, empty, under the name.
class ReplacingFile {
public:
    explicit ReplacingFile(std::filesystem::path target, NameRule rule = NameRule::kReplace,
                           const FileRules& rules = FileRules{});
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // False when the name may not be taken or no fresh file could be made:
    // nothing can be written.
    bool IsOpen() const { return fresh_.IsOpen(); }
    // Why the file could not be made, written or given its name.
    const FileError& Error() const { return error_; }
    // The name the file is to take (once saved, the name it took).
    const std::filesystem::path& Target() const { return target_; }

    void Write(std::string_view text);
    // Writes what is still gathered: the whole text is then in the file
    // (not yet on disk).  False when a write failed; the save says so too.
    bool WriteGathered();

    // For a fresh name: where the file goes when something took `taken`
    // meanwhile: a name in the same folder, or (`keep`) a name there that
    // holds exactly this text already, which is then kept as it is and put
    // on disk instead (none: the file is not saved).  Called on the saver's
    // thread, once the file is on disk, as often as the names given are
    // taken, a hundred times in a row at most: the file is then not saved
    // (EEXIST), however many names the owner would still give.
    struct NameChoice {
        std::string name;
        bool keep = false;
    };
    using NextName = std::function<std::optional<NameChoice>(const std::string& taken)>;
    void OnNameTaken(NextName next) { nextName_ = std::move(next); }

private:
    friend class FileSaver;
    friend class AppendedFile;

    // Flushes the whole text to disk, gives the file its name and flushes
    // the folder; true when the file is saved, on disk under its name.
    // False (and, but for the folder's flush after a replace, the name as
    // it was) when anything went wrong or the name may not be taken.
    bool Save();
    // Gives the file its name as Save does, but flushes nothing to disk and
    // keeps it open, for appending to and reading from (an open file only
    // when it took the name): the file is not saved yet (the report, made
    // so at the start of a run and saved at Quit; a crash in between leaves
    // a run's report unfinished whatever was flushed, and the earlier one
    // is not kept).
    RegularFile TakeNameKeepingOpen();

    bool WriteOut(std::string_view text);
    bool Fail(const FileError& why);
    bool MayReplaceTarget(bool& modeChanged);
    bool TakeTheName();
    bool KeepWhatTheNameHolds();
    void GiveTheFreshNameBack();

    std::filesystem::path target_;
    NameRule rule_;
    std::filesystem::path temporary_;
    FreshFileNote freshNote_;  // while temporary_ may be on disk
    RegularFile fresh_;
    NextName nextName_;
    bool kept_ = false;  // the name held this text already: nothing was renamed
    std::string buffer_;
    bool failed_ = false;
    FileError error_;
    FileRules rules_;
};

}  // namespace talmiro
