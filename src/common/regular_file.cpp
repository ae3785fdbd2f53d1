#include "common/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace talmiro {

namespace {

int OpenFlags(FileAccess access) {
    const int always = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    switch (access) {
    case FileAccess::Read:
        return O_RDONLY | always;
    case FileAccess::Write:
        return O_WRONLY | always;
    case FileAccess::Append:
        return O_WRONLY | O_APPEND | always;
    case FileAccess::AppendOrCreate:
        return O_WRONLY | O_APPEND | O_CREAT | always;
    case FileAccess::CreateNew:
        return O_WRONLY | O_CREAT | O_EXCL | always;
    }
    return O_RDONLY | always;
}

// A file the program makes may be read and written by everyone the user's
// umask lets, as a stream's file always was.
constexpr mode_t kNewFileMode = 0666;

}  // namespace

std::string FileError::Reason() const {
    if (notRegular) return "Not a regular file";
    if (number == 0) return "the system gave no reason";
    return std::generic_category().message(number);
}

int OpenRegularFile(const std::filesystem::path& path, FileAccess access, FileError* error) {
    FileError why;
    int descriptor = -1;
    do descriptor = ::open(path.c_str(), OpenFlags(access), kNewFileMode);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        // A FIFO without a reader, a socket, a device without its driver: a
        // name that holds no regular file, whatever number the system gives.
        if (errno == ENXIO || errno == ENODEV)
            why.notRegular = true;
        else
            why.number = errno;
    } else {
        struct stat status {};
        if (::fstat(descriptor, &status) != 0) {
            why.number = errno;
        } else if (!S_ISREG(status.st_mode)) {
            why.notRegular = true;
        } else {
            return descriptor;
        }
        ::close(descriptor);
    }
    if (error != nullptr) *error = why;
    errno = why.number;
    return -1;
}

RegularFile::RegularFile(const std::filesystem::path& path, FileAccess access) {
    descriptor_ = OpenRegularFile(path, access, &error_);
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

int RegularFile::Release() {
    return std::exchange(descriptor_, -1);
}

}  // namespace talmiro
