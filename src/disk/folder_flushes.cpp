#include "disk/folder_flushes.h"

#include <cerrno>

namespace talmiro {

namespace {

// A file system that keeps no flush for folders says so with one of these.
bool NoFolderFlushOffered(int number) {
    return number == EINVAL || number == ENOTSUP || number == EOPNOTSUPP;
}

}  // namespace

bool FlushFolderToDisk(const std::filesystem::path& folder, FileError& error,
                       const FileRules& rules, const RegularFile* fileThere) {
    if (rules.folders != nullptr) return rules.folders->Flush(folder, error, rules, fileThere);
    error = FileError{};
    const int number = FlushFolderNow(folder, rules, fileThere);
    if (number == 0 || NoFolderFlushOffered(number)) return true;
    error.number = number;
    return false;
}

FolderFlushes::Folder& FolderFlushes::FolderAt(const std::filesystem::path& folder) {
    return folders_[folder.lexically_normal().string()];
}

long FolderFlushes::Ask(const std::filesystem::path& folder) {
    const std::lock_guard<std::mutex> lock(mutex_);
    return FolderAt(folder).begun + 1;
}

bool FolderFlushes::Await(const std::filesystem::path& folder, long answering, FileError& error,
                          const FileRules& rules, const RegularFile* fileThere) {
    std::unique_lock<std::mutex> lock(mutex_);
    Folder& flushes = FolderAt(folder);
    while (flushes.ended < answering) {
        if (flushes.underWay) {
            ++waiting_;
            ended_.wait(lock);
            --waiting_;
            continue;
        }
        flushes.underWay = true;
        const long number = ++flushes.begun;
        lock.unlock();
        int result = 0;
        try {
            result = FlushFolderNow(folder, rules, fileThere);
        } catch (...) {
            // A program fault: this thread's save ends with it, and the
            // names waiting for this flush wait for the next, which another
            // of their threads begins.
            lock.lock();
            flushes.underWay = false;
            ended_.notify_all();
            throw;
        }
        lock.lock();
        flushes.underWay = false;
        flushes.ended = number;
        flushes.lastError = NoFolderFlushOffered(result) ? 0 : result;
        ended_.notify_all();
    }
    // The flush that answers, or a later one, which began after it and so
    // after the name too.
    error = FileError{.number = flushes.lastError};
    return flushes.lastError == 0;
}

int FolderFlushes::WaitingForAFlush() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return waiting_;
}

bool FolderFlushes::Flush(const std::filesystem::path& folder, FileError& error,
                          const FileRules& rules, const RegularFile* fileThere) {
    return Await(folder, Ask(folder), error, rules, fileThere);
}

}  // namespace talmiro
