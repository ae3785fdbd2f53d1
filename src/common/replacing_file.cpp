#include "common/replacing_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>

namespace talmiro {

namespace fs = std::filesystem;

namespace {

// The text gathered before it goes to the file: a band of a descriptor
// file is written in one piece, many small pieces in a few.
constexpr std::size_t kBufferBytes = std::size_t{1} << 16;

// What the name itself holds now, as far as replacing it goes: nothing, a
// symbolic link or a regular file may be replaced; anything else is
// refused, and `why` tells why.
enum class NameHolds { kNothing, kLink, kRegularFile, kRefused };

NameHolds WhatTheNameHolds(const fs::path& name, FileError& why) {
    struct stat named {};
    if (::lstat(name.c_str(), &named) != 0) {
        if (errno == ENOENT) return NameHolds::kNothing;
        why = FileError{errno};
        return NameHolds::kRefused;
    }
    if (S_ISLNK(named.st_mode)) return NameHolds::kLink;
    if (S_ISREG(named.st_mode)) return NameHolds::kRegularFile;
    why = S_ISDIR(named.st_mode) ? FileError{EISDIR} : FileError{0, true};
    return NameHolds::kRefused;
}

}  // namespace

ReplacingFile::ReplacingFile(fs::path target, const LeaseWait& wait)
    : target_(std::move(target)), wait_(wait) {
    if (WhatTheNameHolds(target_, error_) == NameHolds::kRefused) return;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = target_;
        candidate += ".new" + (attempt == 0 ? std::string() : std::to_string(attempt));
        // Made only where nothing holds the name, not even a link or a
        // left-over of a run that was killed.
        RegularFile made(candidate, FileAccess::CreateNew, wait_);
        if (made.IsOpen()) {
            fresh_ = std::move(made);
            temporary_ = std::move(candidate);
            return;
        }
        error_ = made.Error();
        if (error_.number != EEXIST) return;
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
// before it is replaced, as a write in place would ask it.
bool ReplacingFile::MayReplaceTarget() {
    FileError why;
    const NameHolds held = WhatTheNameHolds(target_, why);
    if (held == NameHolds::kRefused) return Fail(why);
    if (held != NameHolds::kRegularFile) return true;
    // Opened for writing without being cut, the file answers for its owner;
    // through the one way in, a FIFO or a link swapped in meanwhile is
    // refused and never waited on or followed.
    RegularFile probe(target_, FileAccess::WriteOwn, wait_);
    struct stat opened {};
    if (!probe.IsOpen()) return Fail(probe.Error());
    if (::fstat(probe.Descriptor(), &opened) != 0) return Fail(FileError{errno});
    if (!fresh_.SetPermissions(opened.st_mode & 0777)) return Fail(fresh_.Error());
    return true;
}

bool ReplacingFile::TakeTheName() {
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) return Fail(FileError{errno});
    temporary_.clear();
    return true;
}

bool ReplacingFile::Commit() {
    if (!IsOpen() || !Flush() || !MayReplaceTarget()) return false;
    if (!fresh_.Close()) return Fail(fresh_.Error());
    return TakeTheName();
}

RegularFile ReplacingFile::CommitKeepingOpen() {
    if (!IsOpen() || !Flush() || !MayReplaceTarget() || !TakeTheName()) return RegularFile();
    return std::move(fresh_);
}

bool ReplaceFileContent(const fs::path& target, std::string_view content, const LeaseWait& wait) {
    ReplacingFile file(target, wait);
    file.Write(content);
    return file.Commit();
}

}  // namespace talmiro
