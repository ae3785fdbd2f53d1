#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "disk/file_identity.h"
#include "disk/monotonic_clock.h"

namespace talmiro {

// The one way in to every file the program reads or writes, and to any
// other file it opens by a name it did not make itself.  A name may hold a
// FIFO, a device or a folder, and may be swapped for one at any moment: a
// FIFO's opening would wait for a partner for ever, and a look at the name
// before the opening says nothing of what is opened after it.  So the name
// is opened without waiting (O_NONBLOCK; O_NOCTTY so that a terminal never
// becomes the program's, O_CLOEXEC so that no child inherits it), and the
// opened file itself is asked (fstat) whether it is a regular file; only
// then is it used.
//
// An input is read through its links, as users link tables and outputs into
// a working folder.  A file the run writes is opened under its own name
// only, never through a link (O_NOFOLLOW): a folder received from elsewhere
// could otherwise aim the run's writes at any file the user may write.  And
// no input of the run is written, under whatever name (RunInputs,
// disk/run_inputs.h): a name that holds one is refused before it is
// opened for writing, and the opened file is asked again.  An input is
// known by the names it was read through: one moved during the run so that
// none of them leads to it any more is no longer kept from being written.
// Nor is every file the run reads an input: the molar-refractivity table
// ("...mor.des") is read and then rewritten, by rule.
enum class FileAccess {
    Read,        // an existing file, through its links, for reading
    ReadInput,   // the same, for one of the run's inputs: the file is noted in
                 // the run's inputs (FileRules::inputs), which no write may touch
    ReadOwn,     // the file the name itself holds (a link is refused), for reading
    WriteOwn,    // the file the name itself holds, for writing in place: nothing is cut
    AppendSole,  // the file the name itself holds and no other name leads to (a
                 // link or a second name is refused), for writing at its end; made
                 // empty when nothing holds the name
    CreateNew,   // a file made now under a name nothing holds (not even a link),
                 // for reading and writing at its end
};

// The files the run reads (disk/run_inputs.h).
class RunInputs;
// The folder flushes shared by the files saved together
// (disk/folder_flushes.h).
class FolderFlushes;

// The steps that give a file a name only while nothing holds it, which a
// test may fail as a file system would, or act between
// (FileRules::beforeNameStep).
enum class NameStep {
    kRenameNoReplace,   // renameat2 with RENAME_NOREPLACE
    kHardLink,          // link, where the file system refuses that flag
    kClaimName,         // the name made empty, only while nothing holds it, where the
                        // file system refuses hard links too (the claim)
    kRenameOverClaim,   // the look that the name still holds the claim, and the plain
                        // rename over it that follows
    kLinkOpenFile,      // a second name for an open file, either way (Quit's save of
                        // the report)
    kLinkByDescriptor,  // its first way, linkat with AT_EMPTY_PATH alone: failed, the
                        // second name is sought through /proc/self/fd
};

// What every opening of one of the run's files follows besides its
// FileAccess.
//
// A file under a lease (an NFS server's delegation, a file server's oplock,
// F_SETLEASE) refuses the non-blocking opening at once, having asked the
// holder to give the file up; so the opening is tried again until it
// succeeds, for at most the system's lease-break time (after which the
// system breaks the lease itself).  Between the tries the window gets its
// events, on the thread that made these rules only: the descriptor files'
// threads open files too.
//
// An input is noted in `inputs` as it is opened (FileAccess::ReadInput);
// an opening of an existing file for writing finds it there and refuses it.
struct FileRules {
    // What the wait is measured by; none: the machine's steady clock.
    const MonotonicClock* clock = nullptr;
    // Called between the tries; may be empty.
    std::function<void()> handOver;
    std::thread::id handOverThread = std::this_thread::get_id();
    // None: nothing is noted, and no write is refused as an input.
    RunInputs* inputs = nullptr;
    // Tests and the benchmark only: called before each flush to disk
    // (RegularFile::FlushToDisk, FlushFolderToDisk) with the path flushed
    // (the file's name as it was opened, or the folder's), on the thread
    // that flushes; an error number it gives fails that flush as the
    // system's own would (EIO, say), 0 lets the system flush.
    std::function<int(const std::filesystem::path&)> beforeFlush = nullptr;
    // None: each folder flush is the caller's own; else the flushes of the
    // folders are shared with the other files saved meanwhile.
    FolderFlushes* folders = nullptr;
    // Tests only: called before each step that gives a file a name only
    // while nothing holds it, with the name, on the thread that takes it; an
    // error number it gives fails that step as the system's own would
    // (EINVAL: no RENAME_NOREPLACE there; EPERM: no hard links; EXDEV:
    // another file system), 0 lets the system take it.  What it does to the
    // name before it returns is done right before the step.
    std::function<int(NameStep, const std::filesystem::path&)> beforeNameStep = nullptr;
};

// Why a file could not be opened, read or written: the system's error
// number, or that the name holds something other than a regular file (then
// no error number tells it: a FIFO without a reader, say, answers ENXIO),
// or a regular file that a second name leads to as well, or one of the
// run's inputs.
struct FileError {
    int number = 0;
    bool notRegular = false;
    bool secondName = false;
    bool input = false;

    // For the user, as the system words its own reasons: "Not a regular
    // file", "No space left on device", "Another program holds the file" (a
    // lease not given up, where the system would say "Resource temporarily
    // unavailable"), ...
    std::string Reason() const;
};

// What a name itself holds now, not followed.
struct NameHolds {
    enum class Kind { kNothing, kLink, kRegularFile, kFolder, kOther, kUnknown };
    Kind kind = Kind::kNothing;
    FileIdentity file;    // of what the name holds (a link's own), when anything
    unsigned mode = 0;    // its permission bits
    int errorNumber = 0;  // kUnknown: why the name could not be looked at
};
NameHolds WhatTheNameHolds(const std::filesystem::path& name);

// Whether the name itself (not followed) holds this very file now.
bool HoldsFile(const std::filesystem::path& name, const FileIdentity& file);

// Whether two names lead (through their links) to one and the same folder.
bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b);

// The folder a name is in: its parent, or "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& name);

// Reads the whole content of path when it names a regular file (through
// links), opened through the one way in, so that no name can hold the run;
// the file is noted as one of the run's inputs (FileAccess::ReadInput: in
// rules.inputs, when the rules have them) unless `access` says otherwise
// (FileAccess::Read reads without noting).  False, and content empty, when
// it names anything else or cannot be read (a file that could not be opened
// is not noted), and `error`, when given, tells why.  Every input file is
// read through it, waiting as `rules` say while a lease holder gives the
// file up.
bool ReadRegularFile(const std::filesystem::path& path, std::string& content,
                     const FileRules& rules = FileRules{},
                     FileAccess access = FileAccess::ReadInput, FileError* error = nullptr);

// An open regular file, closed when the object goes.  Anyone may open and
// read one; only the doors of this folder write, flush or name one (the
// file written whole, ReplacingFile; the file appended to, AppendedFile;
// their saver, FileSaver).
class RegularFile {
public:
    // Permission bits of a file made now (CreateNew, AppendSole), before the
    // user's umask: everyone the umask lets may read and write it, as a
    // stream's file always could.
    static constexpr unsigned kNewFileMode = 0666;

    RegularFile() = default;
    // Opens path as access asks; IsOpen() tells whether it is a regular
    // file that could be opened so, Error() why not.  A file made now gets
    // `newFileMode` (less the umask) from the start.
    RegularFile(const std::filesystem::path& path, FileAccess access,
                const FileRules& rules = FileRules{}, unsigned newFileMode = kNewFileMode);
    ~RegularFile();
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool IsOpen() const { return descriptor_ >= 0; }
    // Why the last operation that failed did.
    const FileError& Error() const { return error_; }

    // Which file is open; none when nothing is, or the system cannot tell.
    std::optional<FileIdentity> Identity() const;
    // Whether the name itself (not followed) holds this very file now.
    bool IsAt(const std::filesystem::path& name) const;
    // The length of the file now; false when it cannot be had.
    bool Length(std::uintmax_t& length);
    // The file's permission bits now; false when they cannot be had.
    bool Permissions(unsigned& mode);
    // Every byte from the current position to the end.  False (content
    // empty) when a read fails.
    bool ReadAll(std::string& content);
    // Every byte from the start of the file, whatever the position (which
    // stays where it was): the run's own report is read so, by the
    // descriptor that writes it, whatever its name holds by then.
    bool ReadFromStart(std::string& content);
    // Closes the file; false when the system reports that the last writes
    // failed.  Nothing is open afterwards, either way.
    bool Close();

private:
    friend class ReplacingFile;
    friend class AppendedFile;
    friend class FileSaver;
    friend bool AppendToFile(const std::filesystem::path&, std::string_view, const FileRules&,
                             FileError*);
    friend int FlushFolderNow(const std::filesystem::path&, const FileRules&, const RegularFile*);

    // Writes all of text, however the system splits the write; false when
    // some of it could not be written (a full disk).
    bool WriteAll(std::string_view text);
    // Writes text whole or not at all: after a failed write the file is cut
    // back, on this same descriptor, to its length before, so that no part
    // of the text stays for a later write to continue.
    bool AppendWhole(std::string_view text);
    // Cuts the file to length (or makes it that long).
    bool CutTo(std::uintmax_t length);
    // Gives the file these permission bits.
    bool SetPermissions(unsigned mode);
    // Starts writing what was written so far out to the disk without
    // waiting for it (Linux: sync_file_range), as the careful writers do
    // while they write: the flush to come then finds less to do.  No flush:
    // a file is on disk only once FlushToDisk says so.  Nothing is told of
    // a failure; the flush tells it.
    void StartWriteOut();
    // Flushes every byte written to the file, and what the system keeps of
    // it, to disk (fsync): what a crash or a power loss must not take once
    // the file is said to be saved.  It may keep the disk busy for a while,
    // so the window's thread has others flush for it.  False when the
    // system says some of it could not be written (EIO, a full disk): then
    // the file is no saved file, and this descriptor is never flushed
    // again (Linux reports a writeback error once per open file, so a
    // second flush could succeed for pages that never reached the disk):
    // every later flush fails as the first did.
    bool FlushToDisk(const FileRules& rules = FileRules{});
    // Gives this very file a second name, `name`, only while nothing holds
    // it (EEXIST otherwise), by its descriptor, whatever its first name
    // holds by now: AT_EMPTY_PATH where the process may, else through
    // /proc/self/fd (Linux).  EXDEV, EPERM, ENOENT (no /proc, or a file no
    // name holds any more, which the system gives no new one) and the like
    // tell that no second name can be had here.  The rules' beforeNameStep
    // is asked for NameStep::kLinkOpenFile (both ways) and then for
    // NameStep::kLinkByDescriptor (the first way alone).
    bool LinkAs(const std::filesystem::path& name, const FileRules& rules);

    bool Fail(int number);
    // From the current position (none) or from `offset` on.
    bool ReadFrom(std::optional<std::uintmax_t> offset, std::string& content);

    int descriptor_ = -1;
    std::filesystem::path path_;  // the name it was opened by, for the flush seam
    FileError error_;
    int flushFailed_ = 0;  // why its flush failed (the error number), once it has
};

}  // namespace talmiro
