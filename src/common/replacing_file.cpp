#include "common/replacing_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <random>
#include <string>
#include <utility>

#include "common/run_inputs.h"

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

}  // namespace

ReplacingFile::ReplacingFile(fs::path target, const FileRules& rules)
    : target_(std::move(target)), rules_(rules) {
    const NameHolds holds = WhatTheNameHolds(target_);
    error_ = RefusalOf(holds, rules_);
    if (Refuses(error_)) return;
    const bool replacesFile = holds.kind == NameHolds::Kind::kRegularFile;
    const unsigned mode = replacesFile ? holds.mode & 0777 : RegularFile::kNewFileMode;
    for (int attempt = 0; attempt < kFreshNameTries; ++attempt) {
        fs::path candidate = target_;
        candidate += ".new-" + RandomPart();
        // Made only where nothing holds the name, not even a link.
        RegularFile made(candidate, FileAccess::CreateNew, rules_, mode);
        if (!made.IsOpen()) {
            error_ = made.Error();
            if (error_.number == EEXIST) continue;
            return;
        }
        temporary_ = std::move(candidate);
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

bool ReplacingFile::Fail(const FileError& why) {
    if (!failed_) error_ = why;
    failed_ = true;
    return false;
}

bool ReplacingFile::Flush() {
    if (failed_) return false;
    if (!buffer_.empty() && !fresh_.WriteAll(buffer_)) return Fail(fresh_.Error());
    buffer_.clear();
    return true;
}

void ReplacingFile::Write(std::string_view text) {
    if (!IsOpen() || failed_ || text.empty()) return;
    if (buffer_.size() + text.size() > kBufferBytes && !Flush()) return;
    if (text.size() < kBufferBytes)
        buffer_.append(text);
    else if (!fresh_.WriteAll(text))
        Fail(fresh_.Error());
}

// A rename asks only the folder: the name's own file is asked here, just
// before it is replaced, as a write in place would ask it.  What the name
// holds may have changed since the fresh file was made.
bool ReplacingFile::MayReplaceTarget() {
    const NameHolds holds = WhatTheNameHolds(target_);
    const FileError why = RefusalOf(holds, rules_);
    if (Refuses(why)) return Fail(why);
    if (holds.kind != NameHolds::Kind::kRegularFile) return true;
    // Opened for writing without being cut, the file answers for its owner;
    // through the one way in, a FIFO or a link swapped in meanwhile is
    // refused and never waited on or followed, and so is an input.
    RegularFile probe(target_, FileAccess::WriteOwn, rules_);
    unsigned mode = 0;
    if (!probe.IsOpen()) return Fail(probe.Error());
    if (!probe.Permissions(mode)) return Fail(probe.Error());
    if (!fresh_.SetPermissions(mode & 0777)) return Fail(fresh_.Error());
    return true;
}

// The whole text, with the bits MayReplaceTarget gave it, goes to disk
// before the file takes the name: were the name to come first, a crash or a
// power loss could leave it on an empty or short file, the earlier one
// gone.  A flush that fails is a write that failed.
bool ReplacingFile::FlushToDisk() {
    return fresh_.FlushToDisk(rules_) || Fail(fresh_.Error());
}

bool ReplacingFile::TakeTheName() {
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
        return Fail(FileError{.number = errno});
    temporary_.clear();
    return true;
}

// After the rename the folder is flushed too, or a crash could give the
// name back to the earlier file while the report calls the new one saved.
// When that flush fails the new file holds the name already, with no way
// back to the earlier one: the file is still told as not saved, as it may
// not outlast a crash.
bool ReplacingFile::FlushTheNameToDisk() {
    FileError why;
    return FlushFolderToDisk(FolderOf(target_), why, rules_) || Fail(why);
}

bool ReplacingFile::Prepare() {
    prepared_ = IsOpen() && Flush() && MayReplaceTarget();
    return prepared_;
}

bool ReplacingFile::Commit() {
    if ((!prepared_ && !Prepare()) || !FlushToDisk()) return false;
    if (!fresh_.Close()) return Fail(fresh_.Error());
    return TakeTheName() && FlushTheNameToDisk();
}

RegularFile ReplacingFile::CommitKeepingOpen() {
    if ((!prepared_ && !Prepare()) || !TakeTheName()) return RegularFile();
    return std::move(fresh_);
}

bool ReplaceFileContent(const fs::path& target, std::string_view content, const FileRules& rules,
                        FileError* error) {
    ReplacingFile file(target, rules);
    file.Write(content);
    const bool written = file.Commit();
    if (!written && error != nullptr) *error = file.Error();
    return written;
}

}  // namespace talmiro
