#pragma once

// The doors to disk, and the threads behind them.  Every file the run
// saves reaches the disk through one of three doors, each of which hands
// back a ticket (SaveTicket) at once and does its work on threads of its
// own, side by side, while the run goes on:
//
//   Save           a file written whole beside its name (ReplacingFile),
//                  which takes the name once on disk: the descriptor
//                  files, the class tables;
//   FlushAppended  a file appended to block by block (AppendToFile), put on
//                  disk once at the run's end: the shape coordinate file;
//   SaveReport     Quit's save of the run's report (an AppendedFile) under
//                  the name the user gives.
//
// A save mostly waits for the disk (a flush to disk may take tens of
// milliseconds on a USB stick or a network share), so the saves of a run
// overlap one another and the computation rather than follow one another
// on the run's path: the run hands a save over, goes on, and learns how it
// ended later, when the report note that says so is written
// (AppendToReportOnceSaved, common/report_file.h).  More threads than cores
// are no waste here: they wait.
//
// What holds, whatever fails:
//   - A ticket ends one of three ways: saved (the file is on disk under its
//     name, and so is its name); not saved, with the system's reason (a
//     full disk, an I/O error, a name that may not be taken); or a program
//     fault (what the save threw), which the note's writer tells once, in
//     an internal-error block where the first note that awaits the save
//     stands, stopping the step under way (WriteReportBlocksReady,
//     common/report_file.h); Quit tells it as `faulted` (RenameReport).
//     A program fault is never told as a failure of the disk.
//   - No file is called saved before its flush, and its folder's, have
//     succeeded; a flush that fails is a save that failed, and a descriptor
//     whose flush failed is never flushed again (RegularFile::FlushToDisk).
//   - Two saves of one name end in the order they were handed over: the
//     later begins once the earlier has ended, so the name holds the later
//     text.
//   - The folder that takes the names of files saved together is flushed
//     once for all the names given before each flush began (FolderFlushes).
//   - A thread is started whenever more saves wait than threads are idle
//     (a thread just started counts as idle), up to kThreadLimit: a save
//     handed over right behind another never waits for it while a thread
//     could be had.  Where the system can start no thread at all, the door
//     saves on the caller's thread, and the caller waits for the disk.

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
#include <string>
#include <thread>
#include <vector>

#include "disk/folder_flushes.h"
#include "disk/monotonic_clock.h"
#include "disk/regular_file.h"

namespace talmiro {

class AppendedFile;
class ReplacingFile;

// How one save ended, once it has: filled by the thread that saved, read by
// any thread once Ended().
class SaveTicket {
public:
    bool Ended() const { return ended_.load(std::memory_order_acquire); }
    // Once ended: the file is on disk under its name.
    bool Saved() const { return saved_; }
    // Once ended and not saved: why not (no reason of its own after a
    // program fault).
    const FileError& Error() const { return error_; }
    // Once ended: what the save threw, a program fault, if anything.
    const std::exception_ptr& Fault() const { return fault_; }
    // The name the file took, or was to take: a fresh name taken meanwhile
    // sends a file to another (ReplacingFile::OnNameTaken).  Read once
    // ended.
    const std::filesystem::path& Name() const { return name_; }

    // A save whose end is known before it is handed over: a file that could
    // not even be made is not saved.
    static std::shared_ptr<const SaveTicket> NotSaved(std::filesystem::path name,
                                                      const FileError& error = {});

private:
    friend class FileSaver;
    std::atomic<bool> ended_{false};
    bool saved_ = false;
    FileError error_;
    std::exception_ptr fault_;
    std::filesystem::path name_;
};

using Ticket = std::shared_ptr<const SaveTicket>;

class FileSaver {
public:
    // `beforeThreadStart`, tests only: called before each thread is started,
    // on the thread that starts it; what it throws (std::system_error, as
    // starting a thread throws where the system can start none) fails that
    // start.
    explicit FileSaver(int threadLimit = kThreadLimit,
                       std::function<void()> beforeThreadStart = nullptr);
    // Waits for every save handed over.
    ~FileSaver();
    FileSaver(const FileSaver&) = delete;
    FileSaver& operator=(const FileSaver&) = delete;

    // The first door: saves a file whose text is all written: its flush,
    // its name, its folder's flush (ReplacingFile).
    Ticket Save(std::unique_ptr<ReplacingFile> file);
    // The second door: puts the file the name itself holds, with what was
    // appended to it, and its name on disk (the name's own file, as the
    // appends wrote it: a link swapped in meanwhile is refused, a FIFO never
    // waited on).
    Ticket FlushAppended(const std::filesystem::path& name, const FileRules& rules);
    // The third door: saves the run's report, the file `report` holds open,
    // under `answer`, which it takes only while nothing holds it, never
    // replacing a file that took it meanwhile (EEXIST).  Where the report's
    // own flush succeeds and the answer lies on its file system, the report
    // gets the answer as a second name, by its descriptor (whatever its
    // first name holds by now): that needs no room on the disk.  Otherwise
    // (its flush failed once, another file system, no second names there,
    // or no name left to add one to) a copy of its bytes is written beside
    // the answer, flushed and given the answer.  Then the answer's folder is
    // flushed.  Saved, `formerName` goes, while it still holds the report
    // (the report's first name: its going need not reach the disk).  Not
    // saved, or ended in a program fault, the answer holds nothing this
    // save put there.  `report` must stay open until the ticket has ended.
    Ticket SaveReport(AppendedFile& report, const std::filesystem::path& answer,
                      const std::filesystem::path& formerName, const FileRules& rules);

    // Waits until the save has ended.  With `whileWaiting`, calls it
    // whenever `clock` says kHandOverSlice has passed since the wait began
    // or it was last called, as long as the save has not ended.
    void Wait(const SaveTicket& save, const MonotonicClock* clock = nullptr,
              const std::function<void()>& whileWaiting = nullptr);
    // The same for every save handed over so far and any handed over while
    // it waits.
    void WaitForAll(const MonotonicClock* clock = nullptr,
                    const std::function<void()>& whileWaiting = nullptr);

    // Whether the save waits for an earlier save of its name to end before
    // it begins.
    bool WaitsForAnEarlierSave(const SaveTicket& save);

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
    // A door's work, on one of the saver's threads: true when the file is
    // on disk under its name (the ticket's), else false and `error` says
    // why.
    using Job = std::function<bool(FileError& error, std::filesystem::path& name)>;
    struct Queued {
        Job job;
        std::shared_ptr<SaveTicket> ticket;
        std::string key;  // the name saved, as the order of saves knows it
    };
    Ticket Start(const std::filesystem::path& name, Job job);
    // How saving the report as a second name of itself ended.
    enum class SecondName { kSaved, kNotSaved, kNoSecondName };
    static SecondName SaveAsSecondName(RegularFile& report, const std::filesystem::path& answer,
                                       const FileRules& rules, FileError& error);
    static bool SaveAsCopy(RegularFile& report, const std::filesystem::path& answer,
                           const FileRules& rules, FileError& error);
    void Work();
    void Run(Queued& queued);
    void StartThreadsAsNeeded(std::unique_lock<std::mutex>& lock);
    template <typename Ended>
    void WaitUntil(const Ended& ended, const MonotonicClock* clock,
                   const std::function<void()>& whileWaiting);

    const int threadLimit_;
    const std::function<void()> beforeThreadStart_;
    std::mutex mutex_;
    std::condition_variable jobsWaiting_;  // the threads wait here for a save
    std::condition_variable saveEnded_;    // the waits wait here
    std::deque<Queued> queued_;            // ready to begin, in order
    // The names with a save handed over and not ended, each with the saves
    // of it handed over after that one, which wait for it, in order.
    std::map<std::string, std::deque<Queued>> busyNames_;
    long unfinished_ = 0;  // handed over and not ended
    int idle_ = 0;         // threads waiting for a save
    int starting_ = 0;     // threads started that have not yet begun to wait
    bool stopping_ = false;
    std::vector<std::thread> threads_;
    FolderFlushes folders_;
};

}  // namespace talmiro
