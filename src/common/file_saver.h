#pragma once

// Saving the run's files on threads of their own, side by side, while the
// run goes on.  A save mostly waits for the disk (a flush to disk may take
// tens of milliseconds on a USB stick or a network share), so the saves of
// a run overlap one another and the computation rather than follow one
// another on the run's path: the run hands over a complete file, goes on,
// and learns how its save ended later (PendingSave), when the report note
// that says so is written (AppendToReportOnceSaved, report_file.h).  The
// folders that take the names of files saved together are flushed once for
// all the names given before each flush began (FolderFlushes).  More
// threads than cores are no waste here: they wait.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "common/monotonic_clock.h"
#include "common/regular_file.h"

namespace talmiro {

class ReplacingFile;

// How one save ended, once it has: filled by the thread that saved.
class PendingSave {
public:
    bool Done() const { return done_.load(std::memory_order_acquire); }
    // Once Done(): whether the file is on disk under its name, and else why
    // not.
    bool Saved() const { return saved_; }
    const FileError& Error() const { return error_; }
    // What the save threw (a program fault), if anything.
    const std::exception_ptr& Fault() const { return fault_; }

    // A save whose end is known before it is handed over: a file that
    // could not even be made is not saved.
    static std::shared_ptr<const PendingSave> Ended(bool saved, const FileError& error = {});

private:
    friend class FileSaver;
    std::atomic<bool> done_{false};
    bool saved_ = false;
    FileError error_;
    std::exception_ptr fault_;
};

class FileSaver {
public:
    // What a save does, on one of the saver's threads: true when its file
    // is on disk under its name, else false and `error` says why.
    using Job = std::function<bool(FileError& error)>;

    explicit FileSaver(int threadLimit = kThreadLimit);
    // Waits for every save handed over.
    ~FileSaver();
    FileSaver(const FileSaver&) = delete;
    FileSaver& operator=(const FileSaver&) = delete;

    // Hands a save over: a thread takes it at once (one is started when
    // none is free, up to the limit).  Where the system can start no thread
    // at all, the job runs here, on the caller's thread.  Any thread may
    // hand saves over.
    std::shared_ptr<const PendingSave> Start(Job job);
    // Hands over the saving of a file whose text is all written
    // (ReplacingFile::Save).  Saves of one name end in the order handed
    // over: a later one begins once the earlier one has ended, so the name
    // holds the last text.
    std::shared_ptr<const PendingSave> Save(std::unique_ptr<ReplacingFile> file);

    // Waits until the save has ended.  With `whileWaiting`, calls it
    // whenever `clock` says kHandOverSlice has passed since the wait began
    // or it was last called, as long as the save has not ended.
    void Wait(const PendingSave& save, const MonotonicClock* clock = nullptr,
              const std::function<void()>& whileWaiting = nullptr);
    // The same for every save handed over so far and any handed over while
    // it waits.
    void WaitForAll(const MonotonicClock* clock = nullptr,
                    const std::function<void()>& whileWaiting = nullptr);

    // The folder flushes the saves share (FileRules::folders).
    FolderFlushes& Folders() { return folders_; }

    // Saves at once: a run's files come in bursts (the chunk files of the
    // sums and products, the files of the last step), and each thread
    // mostly waits for the disk.
    static constexpr int kThreadLimit = 64;
    // How long a wait lets pass between two calls of whileWaiting: well
    // inside the tenth of a second in which the window must answer.
    static constexpr std::chrono::milliseconds kHandOverSlice{20};

private:
    struct Queued {
        Job job;
        std::shared_ptr<PendingSave> save;
    };
    void Work();
    void Run(Queued& queued);
    template <typename Ended>
    void WaitUntil(const Ended& ended, const MonotonicClock* clock,
                   const std::function<void()>& whileWaiting);

    const int threadLimit_;
    std::mutex mutex_;
    std::condition_variable jobsWaiting_;  // the threads wait here for a save
    std::condition_variable saveEnded_;    // the waits wait here
    std::deque<Queued> queued_;
    long unfinished_ = 0;  // handed over and not ended
    int idle_ = 0;         // threads waiting for a save
    bool stopping_ = false;
    std::vector<std::thread> threads_;
    // The last save handed over of each name, while it may be under way;
    // taken before mutex_ when both are.
    std::mutex namesMutex_;
    std::map<std::filesystem::path, std::shared_ptr<const PendingSave>> lastSaveOf_;
    FolderFlushes folders_;
};

}  // namespace talmiro
