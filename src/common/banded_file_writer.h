#pragma once

// Text files whose lines can be formed each on its own: the lines are formed
// in bands by a few threads and written in line order, while the caller goes
// on with other work.  The run itself stays on the caller's thread; the
// threads only read what the caller handed over with the file and write the
// file.
//
// A file goes to a fresh file beside its target that takes the target's name
// only once complete and flushed to disk (a ReplacingFile,
// disk/replacing_file.h).  A file that cannot be written whole or flushed
// (a full disk, an I/O error) never takes the name: the target keeps what it
// held and the fresh file is removed.  When only the folder's flush after
// the rename fails, the new file holds the name already and the earlier one
// is gone; the file is still told as not saved.  A file is done here once
// its text is all written; its saving, which flushes it to disk and may keep
// the disk busy for a while, goes to the run's saver (disk/file_saver.h),
// never to the caller, whose thread may be the window's, unless the system
// can start no thread at all, when the caller saves it and waits for the
// disk itself.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "disk/file_saver.h"
#include "disk/monotonic_clock.h"
#include "disk/regular_file.h"

namespace talmiro {

// The text of some lines as they are formed.
class TextBuffer {
public:
    // Room for n more characters at the end of the text; Extend tells where
    // the characters written there end.
    char* Room(std::size_t n) {
        if (used_ + n > buffer_.size()) buffer_.resize(std::max(2 * buffer_.size(), used_ + n));
        return buffer_.data() + used_;
    }
    void Extend(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }

    void Append(std::string_view text);
    void Append(char c) {
        *Room(1) = c;
        ++used_;
    }

    std::string_view View() const { return {buffer_.data(), used_}; }
    std::size_t Size() const { return used_; }
    void Clear() { used_ = 0; }

private:
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

class BandedFileWriter {
public:
    // Forms lines first..last, in order, at the end of `text`.  Called on
    // several threads at once, for different bands of lines: it may only
    // read what stays unchanged until its file is done.
    using BandFormer = std::function<void(long first, long last, TextBuffer& text)>;

    // At most `threads` threads (at least one), started as the files of
    // more than one band need them; each file, once written, is handed to
    // `saver`.
    explicit BandedFileWriter(FileSaver& saver, int threads = DefaultThreads());
    // Waits for every file started to be written.
    ~BandedFileWriter();
    BandedFileWriter(const BandedFileWriter&) = delete;
    BandedFileWriter& operator=(const BandedFileWriter&) = delete;

    // Starts the file of lines 0..lastLine, formed linesPerBand lines at a
    // time, and gives its number: 0, 1, ... in the order started.  A file
    // that cannot be opened is done when Start returns.  A file of one band
    // is formed and written on the caller's thread before Start returns.
    // The file's openings follow `rules` (a lease waited out, an input of
    // the run never replaced).
    long Start(const std::filesystem::path& target, long lastLine, long linesPerBand,
               BandFormer former, const FileRules& rules = FileRules{});

    // Whether the file's text is all written (or it could not be).
    bool IsDone(long file) const;
    // Waits until the file is done, forming bands of the files under way
    // meanwhile.  What forming one of its lines threw (a program fault: the
    // file is not written) is thrown here, on the caller's thread.
    void Wait(long file);
    // The same, calling whileWaiting whenever `clock` says kHandOverSlice
    // has passed since the wait began or whileWaiting was last called, as
    // long as the file is not done.
    void Wait(long file, const MonotonicClock& clock, const std::function<void()>& whileWaiting);
    // The saving of a file that is done: it ends once the file is on disk
    // under its name, or could not be put there.  A file that could not be
    // opened or formed is ended, not saved (a file whose forming threw has
    // no error of its own).
    Ticket SaveOf(long file) const;
    // Files started and not yet done: their text, not yet all written,
    // holds memory.
    long Unfinished() const;

    // Leaves one core to the caller: one to three threads.
    static int DefaultThreads();

    // How long a wait lets pass between two calls of whileWaiting.
    static constexpr std::chrono::milliseconds kHandOverSlice = FileSaver::kHandOverSlice;

private:
    struct File;
    struct Outcome {
        bool done = false;
        std::exception_ptr fault;  // thrown again to the caller by Wait
        Ticket save;
    };

    void WaitFor(long file, const MonotonicClock* clock, const std::function<void()>* whileWaiting);
    void Work();
    File* TakeBand(long& band);
    void FormBand(File& file, long band, std::unique_lock<std::mutex>& lock);
    void WriteReadyBands(File& file, std::unique_lock<std::mutex>& lock);
    void HandOverAndLetGo(File& file, std::unique_lock<std::mutex>& lock);
    const Outcome& OutcomeOf(long file) const;

    FileSaver& saver_;
    const int threadLimit_;
    mutable std::mutex mutex_;
    std::condition_variable bandsWaiting_;     // the threads wait here for a band to form
    std::condition_variable fileDone_;         // the caller waits here for a file
    std::deque<std::unique_ptr<File>> files_;  // started and not yet done, in order
    std::vector<Outcome> outcomes_;            // by file number
    std::vector<TextBuffer> spareBuffers_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace talmiro
