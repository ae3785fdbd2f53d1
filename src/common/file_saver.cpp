#include "common/file_saver.h"

#include <algorithm>
#include <system_error>

#include "common/replacing_file.h"

namespace talmiro {

std::shared_ptr<const PendingSave> PendingSave::Ended(bool saved, const FileError& error) {
    auto ended = std::make_shared<PendingSave>();
    ended->saved_ = saved;
    ended->error_ = error;
    ended->done_.store(true, std::memory_order_release);
    return ended;
}

FileSaver::FileSaver(int threadLimit) : threadLimit_(std::max(1, threadLimit)) {}

FileSaver::~FileSaver() {
    WaitForAll();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    jobsWaiting_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

std::shared_ptr<const PendingSave> FileSaver::Start(Job job) {
    auto save = std::make_shared<PendingSave>();
    std::unique_lock<std::mutex> lock(mutex_);
    ++unfinished_;
    if (idle_ == 0 && static_cast<int>(threads_.size()) < threadLimit_) {
        try {
            threads_.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            // The threads there are will do.
        }
    }
    if (threads_.empty()) {
        // No thread at all: the caller saves, and waits for the disk.
        lock.unlock();
        Queued here{std::move(job), save};
        Run(here);
        return save;
    }
    queued_.push_back({std::move(job), save});
    lock.unlock();
    jobsWaiting_.notify_one();
    return save;
}

std::shared_ptr<const PendingSave> FileSaver::Save(std::unique_ptr<ReplacingFile> file) {
    std::shared_ptr<ReplacingFile> shared = std::move(file);
    const std::lock_guard<std::mutex> names(namesMutex_);
    std::shared_ptr<const PendingSave> earlier;
    const auto last = lastSaveOf_.find(shared->Target());
    if (last != lastSaveOf_.end() && !last->second->Done()) earlier = last->second;
    // The earlier save was handed over first, so a thread has taken it by
    // the time this one is taken: waiting for it never waits for a save no
    // thread runs.
    std::shared_ptr<const PendingSave> save = Start([this, shared, earlier](FileError& error) {
        if (earlier) Wait(*earlier);
        if (shared->Save()) return true;
        error = shared->Error();
        return false;
    });
    lastSaveOf_[shared->Target()] = save;
    std::erase_if(lastSaveOf_, [](const auto& entry) { return entry.second->Done(); });
    return save;
}

void FileSaver::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        ++idle_;
        jobsWaiting_.wait(lock, [this] { return !queued_.empty() || stopping_; });
        --idle_;
        if (queued_.empty()) return;
        Queued next = std::move(queued_.front());
        queued_.pop_front();
        lock.unlock();
        Run(next);
        lock.lock();
    }
}

// Runs a save and makes its end known.  Called without the lock.
void FileSaver::Run(Queued& queued) {
    PendingSave& save = *queued.save;
    try {
        save.saved_ = queued.job(save.error_);
    } catch (...) {
        save.saved_ = false;
        save.fault_ = std::current_exception();
    }
    // The job (and the file it holds open) goes before the save is said to
    // have ended.
    queued.job = nullptr;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        save.done_.store(true, std::memory_order_release);
        --unfinished_;
    }
    saveEnded_.notify_all();
}

template <typename Ended>
void FileSaver::WaitUntil(const Ended& ended, const MonotonicClock* clock,
                          const std::function<void()>& whileWaiting) {
    std::unique_lock<std::mutex> lock(mutex_);
    const bool handingOver = whileWaiting && clock != nullptr;
    MonotonicClock::TimePoint handedOver;
    if (handingOver) handedOver = clock->Now();
    while (!ended()) {
        if (!handingOver) {
            saveEnded_.wait(lock);
            continue;
        }
        // Woken when the slice is over by the clock, were it the machine's,
        // and after a slice of the machine's time at the latest, to look at
        // the clock again: a clock that a test steps wakes no one.
        const MonotonicClock::Duration passed = clock->Now() - handedOver;
        if (passed < kHandOverSlice) {
            saveEnded_.wait_for(
                lock, std::min<MonotonicClock::Duration>(kHandOverSlice - passed, kHandOverSlice));
            continue;
        }
        lock.unlock();
        whileWaiting();
        lock.lock();
        handedOver = clock->Now();
    }
}

void FileSaver::Wait(const PendingSave& save, const MonotonicClock* clock,
                     const std::function<void()>& whileWaiting) {
    WaitUntil([&save] { return save.Done(); }, clock, whileWaiting);
}

void FileSaver::WaitForAll(const MonotonicClock* clock, const std::function<void()>& whileWaiting) {
    WaitUntil([this] { return unfinished_ == 0; }, clock, whileWaiting);
}

}  // namespace talmiro
