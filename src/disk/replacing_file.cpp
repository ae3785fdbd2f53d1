#include "disk/replacing_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>

#include "disk/folder_flushes.h"
#include "disk/run_inputs.h"

namespace talmiro {

namespace fs = std::filesystem;

namespace {

// The text gathered before it goes to the file: a band of a descriptor
// file is written in one piece, many small pieces in a few.
constexpr std::size_t kBufferBytes = std::size_t{1} << 16;

// Eight of 62 letters and digits give 2 * 10^14 names: a name taken by
// chance costs one more try, and no folder holds enough files to make the
// tries run out.
constexpr int kRandomCharacters = 8;
constexpr int kFreshNameTries = 100;

// How often a fresh name's owner is asked for the next name, one after
// another taken while the file went to disk.  A second run in the folder
// takes a name or two meanwhile, and even a dozen runs at once a dozen; so
// many names taken in a row mean that something takes every name as soon
// as it is given, or an owner that gives taken names again.  The file is
// then not saved (EEXIST): asking on could hold the saver's thread, and the
// run that waits for it, for ever.
constexpr int kNextNameAsks = 100;

// Unforeseeable, so that nobody can take the names before they are tried:
// seeded once from the system's source, which costs too much to ask for
// every name; the fresh files of several threads are made at once.
std::uint64_t RandomBits() {
    static std::mutex mutex;
    static std::mt19937_64 engine = [] {
        std::random_device source;
        std::seed_seq seed{source(), source(), source(), source()};
        return std::mt19937_64(seed);
    }();
    const std::lock_guard<std::mutex> lock(mutex);
    return engine();
}

std::string RandomPart() {
    static constexpr char kCharacters[] =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    constexpr std::uint64_t kCount = sizeof kCharacters - 1;
    std::uint64_t bits = RandomBits();
    std::string part;
    for (int i = 0; i < kRandomCharacters; ++i) {
        part += kCharacters[bits % kCount];
        bits /= kCount;
    }
    return part;
}

// Why the name may not be replaced, looked at without following it: a
// folder, a FIFO, a device or a socket there; a name that cannot be looked
// at; one of the run's inputs.  Nothing (number 0, no flag) when it may.
FileError RefusalOf(const NameHolds& holds, const FileRules& rules) {
    switch (holds.kind) {
        case NameHolds::Kind::kNothing:
        case NameHolds::Kind::kLink:
            return {};
        case NameHolds::Kind::kRegularFile: {
            FileError why;
            why.input = rules.inputs != nullptr && rules.inputs->Holds(holds.file);
            return why;
        }
        case NameHolds::Kind::kFolder:
            return FileError{.number = EISDIR};
        case NameHolds::Kind::kOther:
            return FileError{.notRegular = true};
        case NameHolds::Kind::kUnknown:
            return FileError{.number = holds.errorNumber};
    }
    return {};
}

bool Refuses(const FileError& why) {
    return why.number != 0 || why.notRegular || why.secondName || why.input;
}

// A name step as the system answers it, or as the tests' rules fail it
// first: 0, or the error number.
int NameStepResult(NameStep step, const fs::path& name, const FileRules& rules,
                   const std::function<int()>& system) {
    if (rules.beforeNameStep) {
        if (const int number = rules.beforeNameStep(step, name); number != 0) return number;
    }
    return system() == 0 ? 0 : errno;
}

// What the file system answers where it does not offer a step at all.
bool NotOffered(int number) {
    return number == EINVAL || number == ENOSYS || number == ENOTSUP || number == EOPNOTSUPP;
}

// A name claimed by an empty file of this run's, made there only while
// nothing held the name, for the fresh file to take by a plain rename,
// which replaces only the claim.  Held open, so that no other file can be
// given its identity while it is looked at.  When the fresh file does not
// take its place, the claim goes again, whatever stopped the save (a
// program fault too), and only while the name still holds it: what took
// its place is never removed.  A signal that ends the program meanwhile
// removes it too, only while the name holds it (FreshFileNote); a program
// killed outright, or a power loss, may leave it, an empty file under the
// name.  It is noted once made, not before as a fresh file is: noted
// before, a signal could remove what another program made there first.  A
// signal in the instant between the making and the note leaves it as a
// kill would.
class Claim {
public:
    Claim(fs::path name, RegularFile file, const FileIdentity& identity)
        : name_(std::move(name)),
          file_(std::move(file)),
          identity_(identity),
          note_(name_, identity_) {}
    ~Claim() {
        if (!taken_ && HoldsFile(name_, identity_)) ::unlink(name_.c_str());
    }
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;

    // Whether the name holds the claim still: nothing took its place.
    bool Held() const { return file_.IsAt(name_); }
    // Right before the rename over it: a signal no longer removes the name,
    // which is to hold the fresh file; false when a signal took the note
    // first (the program is ending: nothing may be renamed over the claim).
    // The claim is closed: a file system on another host (a shared folder)
    // may refuse to replace a file held open.  While the name holds it, its
    // identity stays its own.
    bool LetGo() {
        file_.Close();
        return note_.Forget();
    }
    // The fresh file has its name: nothing is removed.
    void Taken() { taken_ = true; }

private:
    fs::path name_;
    RegularFile file_;
    FileIdentity identity_;
    FreshFileNote note_;
    bool taken_ = false;
};

// Gives the fresh file `from` the name `to` through a claim: the name is
// made, empty, only while nothing holds it (O_CREAT | O_EXCL | O_NOFOLLOW,
// which every file system offers), then the fresh file takes it by a plain
// rename, only while the name still holds the claim, looked at by identity
// right before.  EEXIST when anything held the name, or took the claim's
// place meanwhile.  Between the look and the rename another program could
// still swap the claim for a file of its own, which the rename would
// replace: the one step that cannot replace is not there to be had, and
// that program would have to remove a file of this run's to do so.
FileError TakeThroughAClaim(const fs::path& from, const fs::path& to, const FileRules& rules) {
    if (rules.beforeNameStep) {
        if (const int number = rules.beforeNameStep(NameStep::kClaimName, to); number != 0)
            return FileError{.number = number};
    }
    RegularFile made(to, FileAccess::CreateNew, rules);
    if (!made.IsOpen()) return made.Error();
    const std::optional<FileIdentity> identity = made.Identity();
    // An open file the system cannot tell: the claim cannot be known again,
    // so it is left, empty, rather than remove what may not be it.
    if (!identity) return FileError{.number = EIO};
    Claim claim(to, std::move(made), *identity);
    if (rules.beforeNameStep) {
        if (const int number = rules.beforeNameStep(NameStep::kRenameOverClaim, to); number != 0)
            return FileError{.number = number};
    }
    if (!claim.Held()) return FileError{.number = EEXIST};
    if (!claim.LetGo()) return FileError{.number = EINTR};
    if (::rename(from.c_str(), to.c_str()) != 0) return FileError{.number = errno};
    claim.Taken();
    return {};
}

// Gives the fresh file `from` the name `to` only while nothing holds it, in
// one step that cannot replace: renameat2 with RENAME_NOREPLACE (Linux) or,
// where the file system refuses that flag, a hard link, which claims only a
// free name, after which the fresh name goes.  Where it has no hard links
// either (a VirtualBox shared folder, FUSE file systems without either
// call), through a claim of the name (TakeThroughAClaim).  EEXIST when
// something holds the name.
FileError TakeFreshName(const fs::path& from, const fs::path& to, const FileRules& rules) {
    int number = EINVAL;
#if defined(RENAME_NOREPLACE)
    number = NameStepResult(NameStep::kRenameNoReplace, to, rules, [&] {
        return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    });
    if (number == 0) return {};
#endif
    if (!NotOffered(number)) return FileError{.number = number};
    number = NameStepResult(NameStep::kHardLink, to, rules,
                            [&] { return ::link(from.c_str(), to.c_str()); });
    // A file system without hard links (FAT, a VirtualBox shared folder)
    // answers EPERM.
    if (number == EPERM || NotOffered(number)) return TakeThroughAClaim(from, to, rules);
    if (number != 0) return FileError{.number = number};
    // Should the fresh name stay, it is a left-over as a killed run's is.
    ::unlink(from.c_str());
    return {};
}

}  // namespace

ReplacingFile::ReplacingFile(fs::path target, NameRule rule, const FileRules& rules)
    : target_(std::move(target)), rule_(rule), rules_(rules) {
    const NameHolds holds = WhatTheNameHolds(target_);
    if (rule_ == NameRule::kFresh && holds.kind != NameHolds::Kind::kNothing) {
        error_ = FileError{.number = holds.kind == NameHolds::Kind::kUnknown ? holds.errorNumber
                                                                             : EEXIST};
        return;
    }
    error_ = RefusalOf(holds, rules_);
    if (Refuses(error_)) return;
    const bool replacesFile = holds.kind == NameHolds::Kind::kRegularFile;
    unsigned mode = RegularFile::kNewFileMode;
    if (replacesFile) {
        // Asked now, on the thread that makes the file (the run's, which
        // waits out a lease on it with the window getting its events), and
        // again right before the rename.
        RegularFile probe(target_, FileAccess::WriteOwn, rules_);
        if (!probe.IsOpen() || !probe.Permissions(mode)) {
            error_ = probe.Error();
            return;
        }
        mode &= 0777;
    }
    for (int attempt = 0; attempt < kFreshNameTries; ++attempt) {
        fs::path candidate = target_;
        candidate += ".new-" + RandomPart();
        // Noted before it is made, so that a signal meanwhile removes it.
        FreshFileNote note(candidate);
        // Made only where nothing holds the name, not even a link.
        RegularFile made(candidate, FileAccess::CreateNew, rules_, mode);
        if (!made.IsOpen()) {
            error_ = made.Error();
            if (error_.number == EEXIST) continue;
            return;
        }
        temporary_ = std::move(candidate);
        freshNote_ = std::move(note);
        // The umask may have taken bits of the replaced file's mode away;
        // it gets them back before anything is written.
        if (replacesFile && !made.SetPermissions(mode)) {
            error_ = made.Error();
            return;
        }
        fresh_ = std::move(made);
        error_ = {};
        return;
    }
}

ReplacingFile::~ReplacingFile() {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

// The name holds this very text already (another run's table, say): what
// it holds is put on disk, with its name, and kept as it is.
bool ReplacingFile::KeepWhatTheNameHolds() {
    fresh_.Close();
    RegularFile kept(target_, FileAccess::ReadOwn, rules_);
    if (!kept.IsOpen() || !kept.FlushToDisk(rules_)) return Fail(kept.Error());
    FileError why;
    return FlushFolderToDisk(FolderOf(target_), why, rules_, &kept) || Fail(why);
}

// A fresh name held nothing before this file took it: when the file cannot
// be called saved there, the name goes again while it still holds this
// file, so that nothing this run put there stays under it.
void ReplacingFile::GiveTheFreshNameBack() {
    if (rule_ == NameRule::kFresh && fresh_.IsAt(target_)) ::unlink(target_.c_str());
}

bool ReplacingFile::Fail(const FileError& why) {
    if (!failed_) error_ = why;
    failed_ = true;
    return false;
}

bool ReplacingFile::WriteGathered() {
    if (failed_) return false;
    if (!buffer_.empty() && !WriteOut(buffer_)) return false;
    buffer_.clear();
    return true;
}

// The write-out of what is written starts at once, so that the disk is
// busy with a large file while its later bands are formed, and its flush
// finds little left to do; not on the run's thread, the window's, which
// must not wait on a busy disk.
bool ReplacingFile::WriteOut(std::string_view text) {
    if (!fresh_.WriteAll(text)) return Fail(fresh_.Error());
    if (std::this_thread::get_id() != rules_.handOverThread) fresh_.StartWriteOut();
    return true;
}

void ReplacingFile::Write(std::string_view text) {
    if (!IsOpen() || failed_ || text.empty()) return;
    if (buffer_.size() + text.size() > kBufferBytes && !WriteGathered()) return;
    if (text.size() < kBufferBytes)
        buffer_.append(text);
    else
        WriteOut(text);
}

// A rename asks only the folder: the name's own file is asked here, right
// before it is replaced (after the flush, which may take long), as a write
// in place would ask it.  What the name holds may have changed since the
// fresh file was made.  `modeChanged` tells that the fresh file was given
// other permission bits.
bool ReplacingFile::MayReplaceTarget(bool& modeChanged) {
    modeChanged = false;
    const NameHolds holds = WhatTheNameHolds(target_);
    const FileError why = RefusalOf(holds, rules_);
    if (Refuses(why)) return Fail(why);
    if (holds.kind != NameHolds::Kind::kRegularFile) return true;
    // Opened for writing without being cut, the file answers for its owner;
    // through the one way in, a FIFO or a link swapped in meanwhile is
    // refused and never waited on or followed, and so is an input.
    RegularFile probe(target_, FileAccess::WriteOwn, rules_);
    unsigned mode = 0;
    unsigned freshMode = 0;
    if (!probe.IsOpen()) return Fail(probe.Error());
    if (!probe.Permissions(mode) || !fresh_.Permissions(freshMode)) return Fail(probe.Error());
    if ((mode & 0777) == (freshMode & 0777)) return true;
    modeChanged = true;
    return fresh_.SetPermissions(mode & 0777) || Fail(fresh_.Error());
}

// The one step that gives the complete fresh file its name: replacing what
// the name holds, or only while nothing does.
bool ReplacingFile::TakeTheName() {
    FileError why;
    if (rule_ == NameRule::kFresh) {
        why = TakeFreshName(temporary_, target_, rules_);
        // Taken meanwhile: the next name its owner gives, if any.
        for (int asked = 0; why.number == EEXIST && nextName_ && asked < kNextNameAsks; ++asked) {
            const std::optional<NameChoice> next = nextName_(target_.filename().string());
            if (!next) break;
            target_ = target_.parent_path() / next->name;
            if (next->keep) {
                kept_ = true;
                ::unlink(temporary_.c_str());
                temporary_.clear();
                freshNote_.Forget();
                return true;
            }
            why = TakeFreshName(temporary_, target_, rules_);
        }
    } else if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        why = FileError{.number = errno};
    }
    if (Refuses(why)) return Fail(why);
    temporary_.clear();
    freshNote_.Forget();
    return true;
}

// The whole text, with the bits of the file it replaces, goes to disk
// before the file takes the name: were the name to come first, a crash or a
// power loss could leave it on an empty or short file, the earlier one
// gone.  After the rename the folder goes to disk too, or a crash could give
// the name back to the earlier file (or to nothing) while the report calls
// the new one saved.  A flush that fails is a write that failed.
bool ReplacingFile::Save() {
    if (!IsOpen() || !WriteGathered()) return false;
    if (!fresh_.FlushToDisk(rules_)) return Fail(fresh_.Error());
    if (rule_ == NameRule::kReplace) {
        bool modeChanged = false;
        if (!MayReplaceTarget(modeChanged)) return false;
        // The owner changed the bits while the file was flushed: the new
        // ones go to disk before the name.
        if (modeChanged && !fresh_.FlushToDisk(rules_)) return Fail(fresh_.Error());
    }
    if (!TakeTheName()) return false;
    if (kept_) return KeepWhatTheNameHolds();
    try {
        FileError why;
        if (!FlushFolderToDisk(FolderOf(target_), why, rules_, &fresh_)) {
            GiveTheFreshNameBack();
            return Fail(why);
        }
        return fresh_.Close() || Fail(fresh_.Error());
    } catch (...) {
        // A program fault is no save either: the fault goes on once the
        // fresh name holds nothing of this file.
        GiveTheFreshNameBack();
        throw;
    }
}

RegularFile ReplacingFile::TakeNameKeepingOpen() {
    bool modeChanged = false;
    if (!IsOpen() || !WriteGathered() ||
        (rule_ == NameRule::kReplace && !MayReplaceTarget(modeChanged)) || !TakeTheName())
        return RegularFile();
    // Known by its name from now on (the flush seam is told it).
    fresh_.path_ = target_;
    return std::move(fresh_);
}

}  // namespace talmiro
