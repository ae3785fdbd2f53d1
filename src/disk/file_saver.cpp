#include "disk/file_saver.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include "disk/appended_file.h"
#include "disk/replacing_file.h"

namespace talmiro {

std::shared_ptr<const SaveTicket> SaveTicket::NotSaved(std::filesystem::path name,
                                                       const FileError& error) {
    auto ticket = std::make_shared<SaveTicket>();
    ticket->name_ = std::move(name);
    ticket->error_ = error;
    ticket->ended_.store(true, std::memory_order_release);
    return ticket;
}

FileSaver::FileSaver(int threadLimit, std::function<void()> beforeThreadStart)
    : threadLimit_(std::max(1, threadLimit)), beforeThreadStart_(std::move(beforeThreadStart)) {}

FileSaver::~FileSaver() {
    WaitForAll();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    jobsWaiting_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

// A thread for every save that waits beyond those the idle threads and the
// threads just started will take, up to the limit: a save handed over right
// behind another never waits for it while a thread could be had.
void FileSaver::StartThreadsAsNeeded(std::unique_lock<std::mutex>&) {
    while (queued_.size() > static_cast<std::size_t>(idle_ + starting_) &&
           static_cast<int>(threads_.size()) < threadLimit_) {
        try {
            if (beforeThreadStart_) beforeThreadStart_();
            threads_.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            // The threads there are will do.
            return;
        }
        ++starting_;
    }
}

Ticket FileSaver::Start(const std::filesystem::path& name, Job job) {
    auto ticket = std::make_shared<SaveTicket>();
    ticket->name_ = name;
    Queued queued{std::move(job), ticket, name.lexically_normal().string()};
    std::unique_lock<std::mutex> lock(mutex_);
    ++unfinished_;
    const auto [busy, first] = busyNames_.try_emplace(queued.key);
    if (!first) {
        // An earlier save of the name is under way or waits: this one
        // begins once the last of them has ended.
        busy->second.push_back(std::move(queued));
        return ticket;
    }
    queued_.push_back(std::move(queued));
    StartThreadsAsNeeded(lock);
    if (threads_.empty()) {
        // No thread at all: the caller saves, and waits for the disk.
        while (!queued_.empty()) {
            Queued here = std::move(queued_.front());
            queued_.pop_front();
            lock.unlock();
            Run(here);
            lock.lock();
        }
        return ticket;
    }
    lock.unlock();
    jobsWaiting_.notify_one();
    return ticket;
}

void FileSaver::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    --starting_;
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

// Runs a save, makes its end known, and lets the next save of its name
// begin.  Called without the lock.
void FileSaver::Run(Queued& queued) {
    SaveTicket& ticket = *queued.ticket;
    try {
        ticket.saved_ = queued.job(ticket.error_, ticket.name_);
    } catch (...) {
        ticket.saved_ = false;
        ticket.error_ = {};
        ticket.fault_ = std::current_exception();
    }
    // The job (and the file it holds open) goes before the save is said to
    // have ended.
    queued.job = nullptr;
    bool nextOfTheName = false;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ticket.ended_.store(true, std::memory_order_release);
        --unfinished_;
        const auto busy = busyNames_.find(queued.key);
        if (busy != busyNames_.end()) {
            if (busy->second.empty()) {
                busyNames_.erase(busy);
            } else {
                queued_.push_back(std::move(busy->second.front()));
                busy->second.pop_front();
                nextOfTheName = true;
            }
        }
    }
    if (nextOfTheName) jobsWaiting_.notify_one();
    saveEnded_.notify_all();
}

bool FileSaver::WaitsForAnEarlierSave(const SaveTicket& save) {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [name, behind] : busyNames_)
        for (const Queued& queued : behind)
            if (queued.ticket.get() == &save) return true;
    return false;
}

Ticket FileSaver::Save(std::unique_ptr<ReplacingFile> file) {
    std::shared_ptr<ReplacingFile> shared = std::move(file);
    return Start(shared->Target(), [shared](FileError& error, std::filesystem::path& name) {
        const bool saved = shared->Save();
        name = shared->Target();
        if (!saved) error = shared->Error();
        return saved;
    });
}

Ticket FileSaver::FlushAppended(const std::filesystem::path& name, const FileRules& rules) {
    return Start(name, [name, rules](FileError& error, std::filesystem::path&) {
        // The name's own file, as the appends wrote it.  Its name goes to
        // disk with its folder.
        RegularFile file(name, FileAccess::ReadOwn, rules);
        if (!file.IsOpen() || !file.FlushToDisk(rules)) {
            error = file.Error();
            return false;
        }
        return FlushFolderToDisk(FolderOf(name), error, rules, &file);
    });
}

// The report under the answer as a second name of the report itself: its
// flush first (a flush that failed once fails again, and the caller then
// copies), then the name, by the descriptor, only while nothing holds it,
// then the answer's folder.  kNoSecondName when a copy may still save it;
// else saved, or not with `error` saying why.
FileSaver::SecondName FileSaver::SaveAsSecondName(RegularFile& report,
                                                  const std::filesystem::path& answer,
                                                  const FileRules& rules, FileError& error) {
    if (!report.FlushToDisk(rules)) return SecondName::kNoSecondName;
    if (!report.LinkAs(answer, rules)) {
        // Anything but a name taken may be a file system that gives no
        // second names, or not to this file: the copy tells its own reason.
        if (report.Error().number != EEXIST) return SecondName::kNoSecondName;
        error = report.Error();
        return SecondName::kNotSaved;
    }
    if (!FlushFolderToDisk(FolderOf(answer), error, rules, &report)) {
        // Not saved: the answer goes again, and holds nothing of this run.
        if (report.IsAt(answer)) ::unlink(answer.c_str());
        return SecondName::kNotSaved;
    }
    return SecondName::kSaved;
}

// A copy of the report, written and flushed anew beside the answer, which
// it takes only while nothing holds it.
bool FileSaver::SaveAsCopy(RegularFile& report, const std::filesystem::path& answer,
                           const FileRules& rules, FileError& error) {
    std::string text;
    if (!report.ReadFromStart(text)) {
        error = report.Error();
        return false;
    }
    ReplacingFile copy(answer, NameRule::kFresh, rules);
    copy.Write(text);
    if (copy.Save()) return true;
    error = copy.Error();
    return false;
}

// A program fault is no save either: once the answer is the report's second
// name, a fault goes on only after the answer has gone again, while it
// still holds the report (the copy gives its name back itself,
// ReplacingFile::Save).
Ticket FileSaver::SaveReport(AppendedFile& report, const std::filesystem::path& answer,
                             const std::filesystem::path& formerName, const FileRules& rules) {
    RegularFile* own = &report.file_;
    return Start(answer, [own, answer, formerName, rules](FileError& error,
                                                          std::filesystem::path&) {
        try {
            const SecondName second = SaveAsSecondName(*own, answer, rules, error);
            const bool saved = second == SecondName::kSaved ||
                               (second == SecondName::kNoSecondName &&
                                SaveAsCopy(*own, answer, rules, error));
            if (saved && !formerName.empty() && own->IsAt(formerName))
                ::unlink(formerName.c_str());
            return saved;
        } catch (...) {
            if (own->IsAt(answer)) ::unlink(answer.c_str());
            throw;
        }
    });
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

void FileSaver::Wait(const SaveTicket& save, const MonotonicClock* clock,
                     const std::function<void()>& whileWaiting) {
    WaitUntil([&save] { return save.Ended(); }, clock, whileWaiting);
}

void FileSaver::WaitForAll(const MonotonicClock* clock, const std::function<void()>& whileWaiting) {
    WaitUntil([this] { return unfinished_ == 0; }, clock, whileWaiting);
}

}  // namespace talmiro
