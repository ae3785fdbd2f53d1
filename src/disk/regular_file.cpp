#include "disk/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <utility>

#include "disk/folder_flushes.h"
#include "disk/run_inputs.h"

namespace talmiro {

namespace {

int OpenFlags(FileAccess access) {
    const int always = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    switch (access) {
    case FileAccess::Read:
    case FileAccess::ReadInput:
        return O_RDONLY | always;
    case FileAccess::ReadOwn:
        return O_RDONLY | O_NOFOLLOW | always;
    case FileAccess::WriteOwn:
        return O_WRONLY | O_NOFOLLOW | always;
    case FileAccess::AppendSole:
        // O_NOFOLLOW refuses a link of any kind, one that leads nowhere
        // too, so the file is made only where nothing holds the name.
        return O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | always;
    case FileAccess::CreateNew:
        return O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | always;
    }
    return O_RDONLY | always;
}

bool IsNoFollow(FileAccess access) {
    return access != FileAccess::Read && access != FileAccess::ReadInput;
}

// The accesses that may open, for writing, a file that is already there: a
// file made now (CreateNew) is no input of the run.
bool MayWriteAnExistingFile(FileAccess access) {
    return access == FileAccess::WriteOwn || access == FileAccess::AppendSole;
}

FileIdentity IdentityOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

int OpenOnce(const std::filesystem::path& path, FileAccess access, unsigned newFileMode) {
    int descriptor = -1;
    do
        descriptor =
            ::open(path.c_str(), OpenFlags(access), static_cast<mode_t>(newFileMode & 0777));
    while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

// How long the system lets a lease holder take to give the file up before
// it breaks the lease itself: /proc/sys/fs/lease-break-time on Linux, in
// seconds; 45 s, the system's default, where it cannot be read.
std::chrono::seconds LeaseBreakTime() {
    constexpr std::chrono::seconds kSystemDefault{45};
    const int descriptor = ::open("/proc/sys/fs/lease-break-time", O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return kSystemDefault;
    char text[32] = {};
    const ssize_t got = ::read(descriptor, text, sizeof text - 1);
    ::close(descriptor);
    long seconds = 0;
    if (got <= 0 || std::sscanf(text, "%ld", &seconds) != 1 || seconds < 0) return kSystemDefault;
    return std::chrono::seconds{seconds};
}

// A regular file under a lease answers a non-blocking opening with
// EWOULDBLOCK, and the opening has asked the holder to give it up; a FIFO
// never answers so.  The opening is tried again, the pauses growing from a
// millisecond (a holder that gives up at once costs next to nothing) to a
// few hundredths of a second, until the system's lease-break time and a
// second more for its timer have passed: then the system has broken the
// lease, and a file still refused is refused for good.
int OpenWaitingOutLeases(const std::filesystem::path& path, FileAccess access,
                         const FileRules& rules, unsigned newFileMode) {
    int descriptor = OpenOnce(path, access, newFileMode);
    if (descriptor >= 0 || errno != EWOULDBLOCK) return descriptor;
    const SteadyClock steady;
    const MonotonicClock& clock = rules.clock != nullptr ? *rules.clock : steady;
    const MonotonicClock::TimePoint giveUp =
        clock.Now() + LeaseBreakTime() + std::chrono::seconds{1};
    std::chrono::milliseconds pause{1};
    while (clock.Now() <= giveUp) {
        if (rules.handOver && std::this_thread::get_id() == rules.handOverThread) rules.handOver();
        std::this_thread::sleep_for(pause);
        pause = std::min(2 * pause, std::chrono::milliseconds{20});
        descriptor = OpenOnce(path, access, newFileMode);
        if (descriptor >= 0 || errno != EWOULDBLOCK) return descriptor;
    }
    errno = EWOULDBLOCK;
    return -1;
}

// Opens path as access asks, without waiting on it but for a lease: the
// descriptor, which the caller closes, only when it is a regular file that
// access may have; otherwise -1, and `why` tells why.
int OpenRegularFile(const std::filesystem::path& path, FileAccess access, const FileRules& rules,
                    unsigned newFileMode, FileError& why) {
    why = FileError{};
    // An input at the name is refused before it is opened for writing: such
    // an opening would break another reader's lease on it, and a read-only
    // input would be refused for the wrong reason.  The opened file is asked
    // again below, for an input swapped in meanwhile.
    if (MayWriteAnExistingFile(access) && rules.inputs != nullptr) {
        const NameHolds holds = WhatTheNameHolds(path);
        if (holds.kind == NameHolds::Kind::kRegularFile && rules.inputs->Holds(holds.file)) {
            why.input = true;
            return -1;
        }
    }
    const int descriptor = OpenWaitingOutLeases(path, access, rules, newFileMode);
    if (descriptor < 0) {
        // A FIFO without a reader, a socket, a device without its driver, a
        // link where the name itself is asked for: a name that holds no
        // regular file, whatever number the system gives.
        if (errno == ENXIO || errno == ENODEV || (errno == ELOOP && IsNoFollow(access)))
            why.notRegular = true;
        else
            why.number = errno;
        return -1;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        why.number = errno;
    } else if (!S_ISREG(status.st_mode)) {
        why.notRegular = true;
    } else if (MayWriteAnExistingFile(access) && rules.inputs != nullptr &&
               rules.inputs->Holds(IdentityOf(status))) {
        why.input = true;
    } else if (access == FileAccess::AppendSole && status.st_nlink != 1) {
        why.secondName = true;
    } else {
        if (access == FileAccess::ReadInput && rules.inputs != nullptr)
            rules.inputs->Note(IdentityOf(status), path);
        return descriptor;
    }
    ::close(descriptor);
    return -1;
}

}  // namespace

std::string FileError::Reason() const {
    if (notRegular) return "Not a regular file";
    if (secondName) return "Another name leads to the same file";
    if (input) return "It is an input of this run";
    if (number == 0) return "the system gave no reason";
    // A regular file refuses an opening so only while another program holds
    // a lease on it, here after the whole lease-break time: the system's
    // words, "Resource temporarily unavailable", would tell the user
    // nothing.
    if (number == EWOULDBLOCK || number == EAGAIN) return "Another program holds the file";
    return std::generic_category().message(number);
}

NameHolds WhatTheNameHolds(const std::filesystem::path& name) {
    NameHolds holds;
    struct stat named {};
    if (::lstat(name.c_str(), &named) != 0) {
        if (errno != ENOENT) {
            holds.kind = NameHolds::Kind::kUnknown;
            holds.errorNumber = errno;
        }
        return holds;
    }
    holds.file = IdentityOf(named);
    holds.mode = static_cast<unsigned>(named.st_mode & 07777);
    holds.kind = S_ISLNK(named.st_mode)   ? NameHolds::Kind::kLink
                 : S_ISREG(named.st_mode) ? NameHolds::Kind::kRegularFile
                 : S_ISDIR(named.st_mode) ? NameHolds::Kind::kFolder
                                          : NameHolds::Kind::kOther;
    return holds;
}

bool HoldsFile(const std::filesystem::path& name, const FileIdentity& file) {
    const NameHolds holds = WhatTheNameHolds(name);
    return holds.kind != NameHolds::Kind::kNothing && holds.kind != NameHolds::Kind::kUnknown &&
           holds.file == file;
}

bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           S_ISDIR(first.st_mode) && IdentityOf(first) == IdentityOf(second);
}

std::filesystem::path FolderOf(const std::filesystem::path& name) {
    return name.has_parent_path() ? name.parent_path() : std::filesystem::path(".");
}

namespace {

// The flush of an open file or folder to disk: 0, or why it failed (the
// tests' rules may fail it first, as the system would).
int FlushDescriptor(int descriptor, const std::filesystem::path& path, const FileRules& rules) {
    if (rules.beforeFlush) {
        if (const int number = rules.beforeFlush(path); number != 0) return number;
    }
    int result = 0;
    do result = ::fsync(descriptor);
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

// The whole file system that holds the open file, flushed through it: 0,
// or why not.
int FlushFileSystem(int descriptor, const std::filesystem::path& folder, const FileRules& rules) {
#if defined(__linux__)
    if (rules.beforeFlush) {
        if (const int number = rules.beforeFlush(folder); number != 0) return number;
    }
    return ::syncfs(descriptor) == 0 ? 0 : errno;
#else
    static_cast<void>(descriptor);
    static_cast<void>(folder);
    static_cast<void>(rules);
    return EACCES;
#endif
}

}  // namespace

int FlushFolderNow(const std::filesystem::path& folder, const FileRules& rules,
                   const RegularFile* fileThere) {
    // A folder is opened for reading, the one way the system opens it; it
    // holds no FIFO's wait and takes no lease.
    int descriptor = -1;
    do descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor >= 0) {
        const int number = FlushDescriptor(descriptor, folder, rules);
        ::close(descriptor);
        return number;
    }
    if (errno == EACCES && fileThere != nullptr && fileThere->IsOpen())
        return FlushFileSystem(fileThere->descriptor_, folder, rules);
    return errno;
}

bool ReadRegularFile(const std::filesystem::path& path, std::string& content,
                     const FileRules& rules, FileAccess access, FileError* error) {
    content.clear();
    // Only a regular file is read, and it is the opened file that is asked,
    // never the name beforehand: a FIFO would hold the run in its opening
    // for ever, even one swapped in just after a look at the name.
    RegularFile file(path, access, rules);
    if (file.IsOpen() && file.ReadAll(content)) return true;
    if (error) *error = file.Error();
    return false;
}

std::optional<FileIdentity> RegularFileAt(const std::filesystem::path& name) {
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return IdentityOf(status);
}

RegularFile::RegularFile(const std::filesystem::path& path, FileAccess access,
                         const FileRules& rules, unsigned newFileMode)
    : path_(path) {
    descriptor_ = OpenRegularFile(path, access, rules, newFileMode, error_);
}

RegularFile::~RegularFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      path_(std::move(other.path_)),
      error_(other.error_),
      flushFailed_(other.flushFailed_) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        path_ = std::move(other.path_);
        error_ = other.error_;
        flushFailed_ = other.flushFailed_;
    }
    return *this;
}

bool RegularFile::Fail(int number) {
    error_ = FileError{.number = number};
    return false;
}

std::optional<FileIdentity> RegularFile::Identity() const {
    struct stat opened {};
    if (descriptor_ < 0 || ::fstat(descriptor_, &opened) != 0) return std::nullopt;
    return IdentityOf(opened);
}

bool RegularFile::IsAt(const std::filesystem::path& name) const {
    const std::optional<FileIdentity> opened = Identity();
    return opened && HoldsFile(name, *opened);
}

bool RegularFile::Length(std::uintmax_t& length) {
    struct stat status {};
    if (descriptor_ < 0) return Fail(EBADF);
    if (::fstat(descriptor_, &status) != 0) return Fail(errno);
    length = static_cast<std::uintmax_t>(status.st_size);
    return true;
}

bool RegularFile::Permissions(unsigned& mode) {
    struct stat status {};
    if (descriptor_ < 0) return Fail(EBADF);
    if (::fstat(descriptor_, &status) != 0) return Fail(errno);
    mode = static_cast<unsigned>(status.st_mode & 07777);
    return true;
}

bool RegularFile::ReadAll(std::string& content) {
    return ReadFrom(std::nullopt, content);
}

bool RegularFile::ReadFromStart(std::string& content) {
    return ReadFrom(0, content);
}

bool RegularFile::ReadFrom(std::optional<std::uintmax_t> offset, std::string& content) {
    content.clear();
    std::uintmax_t length = 0;
    if (!Length(length)) return false;
    // One byte beyond the length the file has now, so that a file read
    // whole ends with the one read that finds its end.
    content.resize(static_cast<std::size_t>(length) + 1);
    std::size_t used = 0;
    while (true) {
        if (used == content.size()) content.resize(content.size() * 2);
        const ssize_t got = offset
                                ? ::pread(descriptor_, content.data() + used, content.size() - used,
                                          static_cast<off_t>(*offset + used))
                                : ::read(descriptor_, content.data() + used, content.size() - used);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int number = errno;
            content.clear();
            return Fail(number);
        }
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    content.resize(used);
    return true;
}

bool RegularFile::WriteAll(std::string_view text) {
    if (descriptor_ < 0) return Fail(EBADF);
    while (!text.empty()) {
        const ssize_t put = ::write(descriptor_, text.data(), text.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            return Fail(errno);
        }
        // A write that takes nothing of a text that is not empty has no
        // room for it.
        if (put == 0) return Fail(ENOSPC);
        text.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

bool RegularFile::AppendWhole(std::string_view text) {
    std::uintmax_t lengthBefore = 0;
    if (!Length(lengthBefore)) return false;
    if (WriteAll(text)) return true;
    const FileError why = error_;
    static_cast<void>(CutTo(lengthBefore));
    error_ = why;
    return false;
}

bool RegularFile::CutTo(std::uintmax_t length) {
    if (descriptor_ < 0) return Fail(EBADF);
    int result = 0;
    do result = ::ftruncate(descriptor_, static_cast<off_t>(length));
    while (result != 0 && errno == EINTR);
    return result == 0 || Fail(errno);
}

bool RegularFile::Close() {
    if (descriptor_ < 0) return true;
    // The descriptor is gone after close whatever it answers (on Linux even
    // after EINTR), so it is never closed twice.
    const int result = ::close(std::exchange(descriptor_, -1));
    return result == 0 || errno == EINTR || Fail(errno);
}

void RegularFile::StartWriteOut() {
#if defined(__linux__)
    if (descriptor_ >= 0) ::sync_file_range(descriptor_, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

bool RegularFile::FlushToDisk(const FileRules& rules) {
    if (descriptor_ < 0) return Fail(EBADF);
    if (flushFailed_ != 0) return Fail(flushFailed_);
    const int number = FlushDescriptor(descriptor_, path_, rules);
    if (number == 0) return true;
    flushFailed_ = number;
    return Fail(number);
}

bool RegularFile::LinkAs(const std::filesystem::path& name, const FileRules& rules) {
    if (descriptor_ < 0) return Fail(EBADF);
    if (rules.beforeNameStep) {
        if (const int number = rules.beforeNameStep(NameStep::kLinkOpenFile, name); number != 0)
            return Fail(number);
    }
#if defined(__linux__)
    // By the descriptor itself where the process may (CAP_DAC_READ_SEARCH;
    // recent kernels let others too), else through its entry in /proc,
    // which leads to the open file whatever its first name holds now.
    int number = 0;
    if (rules.beforeNameStep) number = rules.beforeNameStep(NameStep::kLinkByDescriptor, name);
    if (number == 0) {
        if (::linkat(descriptor_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return true;
        number = errno;
    }
    if (number == EEXIST) return Fail(EEXIST);
    const std::string opened = "/proc/self/fd/" + std::to_string(descriptor_);
    if (::linkat(AT_FDCWD, opened.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    return Fail(errno);
#else
    static_cast<void>(name);
    return Fail(ENOTSUP);
#endif
}

bool RegularFile::SetPermissions(unsigned mode) {
    if (descriptor_ < 0) return Fail(EBADF);
    return ::fchmod(descriptor_, static_cast<mode_t>(mode & 07777)) == 0 || Fail(errno);
}

}  // namespace talmiro
