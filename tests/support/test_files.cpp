/*
 * Provides file and process helpers for tests: temporary directories, whole-file reads and writes,
 * directory snapshots, CR LF splitting, a guard on the file-size limit, a FIFO reader, and a
 * forked lease holder. The lease holder talks to its parent through two pipes: the child reports
 * once whether it got the lease, then lives until the parent closes its pipe. Child bounds waits
 * on forked processes and reaps them, and RunUnprivileged builds on it. The run helpers call
 * FinishSaving before they read, so queued saves are on disk first.
 */
#include "support/test_files.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <thread>

#include "common/report_file.h"

namespace talmiro::testing {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device random;
    // The name joins the pid, a process-wide counter and a random number, so TempDirs in one
    // process, or in test processes running side by side, get distinct names.
    path_ = std::filesystem::temp_directory_path() /
            ("talmiro-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
             std::to_string(random()));
    std::filesystem::create_directories(path_);
}

std::unique_ptr<TempDir> TempDir::CopyOf(const std::filesystem::path& folder) {
    auto copy = std::make_unique<TempDir>();
    // Only the top level is copied, because directory_iterator does not recurse, and copy_file
    // throws for an entry that is not a regular file.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::copy_file(entry.path(), copy->Path() / entry.path().filename());
    return copy;
}

TempDir::~TempDir() {
    // The error_code overload keeps the destructor from throwing, and a directory that is already
    // gone is not an error.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    // The stream state checked after the write covers both a failed open and a failed write.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    // istreambuf_iterator takes raw bytes, so CR LF and NUL bytes arrive unchanged.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> FileNamesIn(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

std::map<std::string, std::string> FilesIn(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const std::string& name : FileNamesIn(dir)) {
        const bool regular =
            std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / name));
        files[name] = regular ? ReadFile(dir / name) : kNotRegularFile;
    }
    return files;
}

std::vector<std::string> CrLfLinesOf(const std::string& content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Traces: "a\r\nb\r\n" gives "a","b", since start reaches the size and the loop ends.
    // "a\r\n\r\nb" gives "a","","b". "" gives nothing. "a" gives "a".
    while (start < content.size()) {
        std::size_t end = content.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(content.substr(start));
            break;
        }
        lines.push_back(content.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::vector<std::string> ReadCrLfLines(const std::filesystem::path& path) {
    return CrLfLinesOf(ReadFile(path));
}

FileSizeLimit::FileSizeLimit(std::uintmax_t bytes) {
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("getrlimit failed");
    softBefore_ = limit.rlim_cur;
    // SIGXFSZ is ignored before the limit is lowered, so no write can meet the new limit while
    // that signal still ends the process.
    signalBefore_ = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit failed");
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    // The current limits are read again so that the hard limit stays as it is and only the soft
    // one is put back.
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(softBefore_);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, signalBefore_);
}

FifoReader::FifoReader(const std::filesystem::path& fifo)
    : fd_(open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    if (fd_ < 0) throw std::runtime_error("cannot open the FIFO " + fifo.string());
}

FifoReader::~FifoReader() { close(fd_); }

bool FifoReader::NothingWritten() const {
    char byte = 0;
    // read gives 0 only when the FIFO is empty and has no writer. Data yields 1 (and consumes the
    // byte), and an open writer with nothing written yields -1 on this nonblocking descriptor, so
    // both give false.
    return read(fd_, &byte, 1) == 0;
}

namespace {

// Set by the SIGIO handler and polled by the child's wait loop, so it has the volatile
// sig_atomic_t type.
volatile std::sig_atomic_t leaseBreakAsked = 0;

void NoteLeaseBreak(int) {
    leaseBreakAsked = 1;
}

// The child's side of LeaseHolder: only calls that are safe after a fork of
// a process with threads.  It tells the parent 'y' once the lease is held
// ('n' when the system refuses it), then waits for the parent to close its
// end of the pipe.
[[noreturn]] void HoldLease(const char* file, LeaseHolder::Kind kind, bool givesUp, int toParent,
                            int fromParent) {
    sigset_t io;
    sigemptyset(&io);
    sigaddset(&io, SIGIO);
    sigset_t before;
    // SIGIO is blocked before the lease is taken, so a break notice that comes before sigsuspend
    // stays pending and is not lost. sigsuspend unblocks it atomically.
    sigprocmask(SIG_BLOCK, &io, &before);
    struct sigaction onBreak {};
    onBreak.sa_handler = NoteLeaseBreak;
    sigaction(SIGIO, &onBreak, nullptr);
    const bool readLease = kind == LeaseHolder::Kind::kRead;
    const int fd = open(file, readLease ? O_RDONLY : O_RDWR);
    const bool held = fd >= 0 && fcntl(fd, F_SETLEASE, readLease ? F_RDLCK : F_WRLCK) == 0;
    const char answer = held ? 'y' : 'n';
    // The answer is written even on failure, so the parent's read never blocks. A child without a
    // lease exits 1.
    if (write(toParent, &answer, 1) != 1 || !held) _exit(1);
    if (givesUp) {
        sigset_t waiting = before;
        sigdelset(&waiting, SIGIO);
        while (leaseBreakAsked == 0) sigsuspend(&waiting);
        fcntl(fd, F_SETLEASE, F_UNLCK);
    }
    char byte = 0;
    // The loop keeps the child, and with givesUp false its lease too, until the parent closes its
    // end and read sees end of file.
    while (read(fromParent, &byte, 1) > 0) {
    }
    _exit(0);
}

}  // namespace

LeaseHolder::LeaseHolder(const std::filesystem::path& file, Kind kind, bool givesUp) {
    int up[2];
    int down[2];
    if (pipe2(up, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (pipe2(down, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const std::string name = file.string();
    child_ = fork();
    if (child_ < 0) throw std::runtime_error("fork failed");
    if (child_ == 0) {
        // Each side closes the ends it does not use. Otherwise the child's own write end of down
        // would keep its read from ever seeing end of file.
        close(up[0]);
        close(down[1]);
        HoldLease(name.c_str(), kind, givesUp, up[1], down[0]);
    }
    close(up[1]);
    close(down[0]);
    fromChild_ = up[0];
    toChild_ = down[1];
    char answer = 'n';
    // A child that ended without answering makes read fail or return 0, so held_ stays false.
    held_ = read(fromChild_, &answer, 1) == 1 && answer == 'y';
}

LeaseHolder::~LeaseHolder() {
    // Closing toChild_ first ends the child's read loop. Waiting before closing would block for
    // ever.
    close(toChild_);
    close(fromChild_);
    int status = 0;
    waitpid(child_, &status, 0);
}

Child::~Child() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

bool Child::Ended(int& status, std::chrono::milliseconds atMost) {
    const auto giveUp = std::chrono::steady_clock::now() + atMost;
    while (waitpid(pid_, &status, WNOHANG) != pid_) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds{1});
    }
    // Marks the child as reaped, so the destructor sends no SIGKILL to a pid that may since belong
    // to another process.
    pid_ = -1;
    return true;
}

int BytesArriving(int fd, int count, std::chrono::milliseconds atMost) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point giveUp = Clock::now() + atMost;
    int arrived = 0;
    while (arrived < count) {
        // The time left is recomputed for each byte, so atMost bounds the whole wait. For example,
        // with 100 ms and bytes every 30 ms, three arrive and then poll times out after about 10
        // ms.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now()).count();
        pollfd readable{.fd = fd, .events = POLLIN, .revents = 0};
        char byte = 0;
        // When every writer has closed, poll reports the descriptor and read returns 0, which also
        // ends the loop.
        if (left <= 0 || poll(&readable, 1, static_cast<int>(left)) != 1 || read(fd, &byte, 1) != 1)
            break;
        ++arrived;
    }
    return arrived;
}

bool RunUnprivileged(const std::function<bool()>& work) {
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            // If there is no "nobody" entry, 65534 is used for both ids.
            const uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
            const gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
            // Groups and gid are set before setuid, because after setuid the child may no longer
            // change them. Exit code 2 keeps a failed drop apart from work returning false (1).
            if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(2);
        }
        // _exit skips the atexit handlers and static destructors the child copied from the parent.
        _exit(work() ? 0 : 1);
    }
    // The work is a step or two of a run: far inside the bound, which only
    // turns a child that hangs into a failure.
    constexpr std::chrono::minutes kBound{2};
    // If Ended gives up and the function throws, the guard kills and reaps the child.
    Child guard(child);
    int status = 0;
    if (!guard.Ended(status, kBound))
        throw std::runtime_error("the unprivileged child did not end");
    // A signal or exit code 2 throws, exit 0 gives true and exit 1 gives false.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        throw std::runtime_error("the unprivileged child failed");
    return WEXITSTATUS(status) == 0;
}

std::unique_ptr<Run> MakeRun(const std::filesystem::path& dir) {
    auto run = std::make_unique<Run>();
    run->Directory = dir;
    run->Clock = [] { return LocalDateTime{2026, 12, 31, 23, 59, 7}; };
    return run;
}

std::chrono::seconds LeaseBreakTime() {
    long seconds = 45;
    std::ifstream("/proc/sys/fs/lease-break-time") >> seconds;
    return std::chrono::seconds{seconds};
}

std::string ReadRunFile(Run& run, const std::string& name) {
    // FinishSaving comes first, so saves still queued with the run's saver are on disk before the
    // file is read.
    FinishSaving(run);
    return ReadFile(run.PathOf(name));
}

std::vector<std::string> ReadRunReport(Run& run) {
    FinishSaving(run);
    return ReadCrLfLines(run.PathOf(kReportFileName));
}

void WriteOwnReport(Run& run, const std::string& content) {
    // Append runs only after CreateReport succeeds, because || stops at the first true.
    if (!CreateReport(run, {}) || !run.ReportFile.Append(content))
        throw std::runtime_error("cannot make the report in " + run.Directory.string());
}

}  // namespace talmiro::testing
