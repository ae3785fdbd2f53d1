#include "common/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <utility>

namespace talmiro {

namespace {

int OpenFlags(FileAccess access) {
    const int always = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    switch (access) {
    case FileAccess::Read:
        return O_RDONLY | always;
    case FileAccess::ReadOwn:
        return O_RDONLY | O_NOFOLLOW | always;
    case FileAccess::WriteOwn:
        return O_WRONLY | O_NOFOLLOW | always;
    case FileAccess::AppendSole:
        return O_WRONLY | O_APPEND | O_NOFOLLOW | always;
    case FileAccess::CreateNew:
        return O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | always;
    }
    return O_RDONLY | always;
}

// A file the program makes may be read and written by everyone the user's
// umask lets, as a stream's file always was.
constexpr mode_t kNewFileMode = 0666;

int OpenOnce(const std::filesystem::path& path, int flags) {
    int descriptor = -1;
    do descriptor = ::open(path.c_str(), flags, kNewFileMode);
    while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

// An appended file is made only where nothing, not even a link, holds the
// name (O_EXCL); when a file appears between the two openings, the first
// is tried again.
int OpenSole(const std::filesystem::path& path) {
    const int flags = OpenFlags(FileAccess::AppendSole);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int descriptor = OpenOnce(path, flags);
        if (descriptor >= 0 || errno != ENOENT) return descriptor;
        const int made = OpenOnce(path, flags | O_CREAT | O_EXCL);
        if (made >= 0 || errno != EEXIST) return made;
    }
    return -1;
}

int OpenAs(const std::filesystem::path& path, FileAccess access) {
    return access == FileAccess::AppendSole ? OpenSole(path) : OpenOnce(path, OpenFlags(access));
}

// How long the system lets a lease holder take to give the file up before
// it breaks the lease itself (/proc/sys/fs/lease-break-time, in seconds).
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
                         const LeaseWait& wait) {
    int descriptor = OpenAs(path, access);
    if (descriptor >= 0 || errno != EWOULDBLOCK) return descriptor;
    const SteadyClock steady;
    const MonotonicClock& clock = wait.clock != nullptr ? *wait.clock : steady;
    const MonotonicClock::TimePoint giveUp =
        clock.Now() + LeaseBreakTime() + std::chrono::seconds{1};
    std::chrono::milliseconds pause{1};
    while (clock.Now() <= giveUp) {
        if (wait.handOver && std::this_thread::get_id() == wait.handOverThread) wait.handOver();
        std::this_thread::sleep_for(pause);
        pause = std::min(2 * pause, std::chrono::milliseconds{20});
        descriptor = OpenAs(path, access);
        if (descriptor >= 0 || errno != EWOULDBLOCK) return descriptor;
    }
    errno = EWOULDBLOCK;
    return -1;
}

bool IsNoFollow(FileAccess access) {
    return access != FileAccess::Read;
}

}  // namespace

std::string FileError::Reason() const {
    if (notRegular) return "Not a regular file";
    if (secondName) return "Another name leads to the same file";
    if (number == 0) return "the system gave no reason";
    return std::generic_category().message(number);
}

int OpenRegularFile(const std::filesystem::path& path, FileAccess access, FileError* error,
                    const LeaseWait& wait) {
    FileError why;
    const int descriptor = OpenWaitingOutLeases(path, access, wait);
    if (descriptor < 0) {
        // A FIFO without a reader, a socket, a device without its driver, a
        // link where the name itself is asked for: a name that holds no
        // regular file, whatever number the system gives.
        if (errno == ENXIO || errno == ENODEV || (errno == ELOOP && IsNoFollow(access)))
            why.notRegular = true;
        else
            why.number = errno;
    } else {
        struct stat status {};
        if (::fstat(descriptor, &status) != 0) {
            why.number = errno;
        } else if (!S_ISREG(status.st_mode)) {
            why.notRegular = true;
        } else if (access == FileAccess::AppendSole && status.st_nlink != 1) {
            why.secondName = true;
        } else {
            return descriptor;
        }
        ::close(descriptor);
    }
    if (error != nullptr) *error = why;
    errno = why.number;
    return -1;
}

RegularFile::RegularFile(const std::filesystem::path& path, FileAccess access,
                         const LeaseWait& wait) {
    descriptor_ = OpenRegularFile(path, access, &error_, wait);
}

RegularFile::~RegularFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), error_(other.error_) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        error_ = other.error_;
    }
    return *this;
}

bool RegularFile::Fail(int number) {
    error_ = FileError{number, false};
    return false;
}

bool RegularFile::IsAt(const std::filesystem::path& name) const {
    struct stat opened {};
    struct stat named {};
    return descriptor_ >= 0 && ::fstat(descriptor_, &opened) == 0 &&
           ::lstat(name.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

bool RegularFile::Length(std::uintmax_t& length) {
    struct stat status {};
    if (descriptor_ < 0) return Fail(EBADF);
    if (::fstat(descriptor_, &status) != 0) return Fail(errno);
    length = static_cast<std::uintmax_t>(status.st_size);
    return true;
}

bool RegularFile::ReadAll(std::string& content) {
    content.clear();
    std::uintmax_t length = 0;
    if (!Length(length)) return false;
    // One byte beyond the length the file has now, so that a file read
    // whole ends with the one read that finds its end.
    content.resize(static_cast<std::size_t>(length) + 1);
    std::size_t used = 0;
    while (true) {
        if (used == content.size()) content.resize(content.size() * 2);
        const ssize_t got = ::read(descriptor_, content.data() + used, content.size() - used);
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

bool RegularFile::SetPermissions(unsigned mode) {
    if (descriptor_ < 0) return Fail(EBADF);
    return ::fchmod(descriptor_, static_cast<mode_t>(mode & 07777)) == 0 || Fail(errno);
}

}  // namespace talmiro
