#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/run_state.h"

namespace talmiro::testing {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // A fresh directory holding a copy of every file of folder.
    static std::unique_ptr<TempDir> CopyOf(const std::filesystem::path& folder);

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& path, const std::string& content);
std::string ReadFile(const std::filesystem::path& path);
// The names of the entries of a directory.
std::set<std::string> FileNamesIn(const std::filesystem::path& dir);
// Every entry of a directory by name, with what it holds: a regular file
// its content, anything else (a link, a folder, a FIFO), never followed or
// opened, kNotRegularFile.  Two folders compared so agree in their names too.
inline constexpr char kNotRegularFile[] = "(not a regular file)";
std::map<std::string, std::string> FilesIn(const std::filesystem::path& dir);
// The lines of a text split at CR LF (the report's line end); a final empty
// piece after the last CR LF is dropped.
std::vector<std::string> CrLfLinesOf(const std::string& content);
// The same, of a file.
std::vector<std::string> ReadCrLfLines(const std::filesystem::path& path);

// A full disk without filling one: while the object lives, no file of this
// process may grow beyond `bytes` (the soft RLIMIT_FSIZE), and a write past
// that fails with EFBIG as a write to a full disk fails, instead of ending
// the process (SIGXFSZ is ignored).  The limit and the signal's handling go
// back to what they were when the object goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uintmax_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    std::uintmax_t softBefore_ = 0;
    void (*signalBefore_)(int) = nullptr;
};

// A reader held open on a FIFO while it lives, opened without blocking, so
// that code that wrongly wrote to the FIFO would find a reader there and
// not fail for want of one.  Throws when the FIFO cannot be opened.
class FifoReader {
public:
    explicit FifoReader(const std::filesystem::path& fifo);
    ~FifoReader();
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    // True when nothing reached the reader and no writer holds the FIFO
    // open: a read finds its end at once.
    bool NothingWritten() const;

private:
    int fd_;
};

// A lease on a file held by a child process, as an NFS server's delegation
// or a file server's oplock holds one: an opening that conflicts with it
// (any opening for writing; for a write lease, reading too) asks the holder
// to give it up.  The child gives it up as soon as it is asked, or, with
// `givesUp` false, keeps it until the object goes (the system would break
// it after its lease-break time).  Held() is false when the system takes
// no lease on the file here; the test then has nothing to show.
class LeaseHolder {
public:
    enum class Kind { kRead, kWrite };
    LeaseHolder(const std::filesystem::path& file, Kind kind, bool givesUp);
    ~LeaseHolder();
    LeaseHolder(const LeaseHolder&) = delete;
    LeaseHolder& operator=(const LeaseHolder&) = delete;

    bool Held() const { return held_; }

private:
    int child_ = -1;
    int fromChild_ = -1;
    int toChild_ = -1;
    bool held_ = false;
};

// The system's lease-break time, as the kernel reads it: how long a holder
// that keeps its lease holds an opening off before the system breaks it
// (45 s where it cannot be read).
std::chrono::seconds LeaseBreakTime();

// A child process (from fork), killed and reaped when the object goes
// unless it was seen to end: a test that stops early leaves no child
// behind, and its wait for the child has a bound.
class Child {
public:
    explicit Child(pid_t pid) : pid_(pid) {}
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t Pid() const { return pid_; }
    // Waits until the child has ended, for `atMost` at most; true, with its
    // status as waitpid tells it, when it has.
    bool Ended(int& status, std::chrono::milliseconds atMost);

private:
    pid_t pid_;
};

// Reads a byte at a time from `fd` until `count` have come, every writer
// has closed it, or `atMost` has passed; how many came.
int BytesArriving(int fd, int count, std::chrono::milliseconds atMost);

// Runs work in a child process as a user without privileges: as root, the
// child becomes "nobody", for whom the permission bits of a file count (root
// may write any file).  True when work returned true; what it changed in
// memory stays in the child, what it changed on disk is there to check.
bool RunUnprivileged(const std::function<bool()>& work);

// A run working in dir with a fixed clock (12-31-2026 23:59:07).
std::unique_ptr<Run> MakeRun(const std::filesystem::path& dir);

// The run's file `name`, and its report's lines, once every save of the
// run has ended and every note is in the report (FinishSaving): what a
// step left to the run's saver is on disk then.
std::string ReadRunFile(Run& run, const std::string& name);
std::vector<std::string> ReadRunReport(Run& run);

// Makes the run's own report (as CreateReport makes it) holding exactly
// `content`, which need not end with a line end: the one file the results
// list shows and Quit saves.  Throws when it cannot be made.
void WriteOwnReport(Run& run, const std::string& content);

}  // namespace talmiro::testing
