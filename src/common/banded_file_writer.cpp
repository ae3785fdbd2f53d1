#include "common/banded_file_writer.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <system_error>
#include <utility>

#include "common/replacing_file.h"
#include "common/table.h"

namespace talmiro {

namespace fs = std::filesystem;

namespace {

// Bands formed ahead of the one a file writes next, at most: the text held
// in memory stays a few bands per file.
constexpr long kBandsAhead = 8;

}  // namespace

void TextBuffer::Append(std::string_view text) {
    if (text.empty()) return;
    std::memcpy(Room(text.size()), text.data(), text.size());
    used_ += text.size();
}

struct BandedFileWriter::File {
    long number = 0;
    long lastLine = 0;
    long linesPerBand = 1;
    long bandCount = 1;
    BandFormer former;
    std::unique_ptr<ReplacingFile> out;

    long nextBand = 0;                  // the next band a thread takes
    long nextToWrite = 0;               // the next band to go to the file
    std::map<long, TextBuffer> formed;  // formed and not yet written
    bool writing = false;               // a thread is writing its bands
    bool toSave = false;                // every band written, for a thread to save
    std::exception_ptr fault;           // why some line could not be formed

    // Forms the lines of one band at the end of text; what a line threw
    // instead (the file is then not written).
    std::exception_ptr FormBand(long band, TextBuffer& text) const {
        const long first = band * linesPerBand;
        const long last = std::min(lastLine, first + linesPerBand - 1);
        try {
            former(first, last, text);
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }
};

BandedFileWriter::BandedFileWriter(int threads)
    : threadLimit_(std::max(1, threads)), caller_(std::this_thread::get_id()) {}

BandedFileWriter::~BandedFileWriter() {
    std::unique_lock<std::mutex> lock(mutex_);
    fileDone_.wait(lock, [this] { return files_.empty(); });
    stopping_ = true;
    lock.unlock();
    bandsWaiting_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

int BandedFileWriter::DefaultThreads() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 3);
}

long BandedFileWriter::Start(const fs::path& target, long lastLine, long linesPerBand,
                             BandFormer former, const FileRules& rules) {
    auto file = std::make_unique<File>();
    file->lastLine = std::max(0L, lastLine);
    file->linesPerBand = std::max(1L, linesPerBand);
    file->bandCount = (file->lastLine + file->linesPerBand) / file->linesPerBand;
    file->former = std::move(former);
    file->out = std::make_unique<ReplacingFile>(target, NameRule::kReplace, rules);

    // Only the caller's thread starts threads, so threads_ needs no lock.
    // A file of one band needs one, to save it: the flush to disk may
    // keep the disk busy for a while.
    const long wanted = std::min<long>(threadLimit_, file->bandCount);
    if (file->out->IsOpen()) {
        try {
            while (static_cast<long>(threads_.size()) < wanted)
                threads_.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            // The threads there are will do; with none, the caller forms it.
        }
    }

    std::unique_lock<std::mutex> lock(mutex_);
    const long number = static_cast<long>(outcomes_.size());
    outcomes_.push_back({});
    file->number = number;
    if (!file->out->IsOpen()) {
        outcomes_.back() = {true, false, nullptr, file->out->Error()};
        return number;
    }
    if (file->bandCount == 1 || threads_.empty()) {
        lock.unlock();
        TextBuffer text;
        for (long band = 0; band < file->bandCount && !file->fault; ++band) {
            file->fault = file->FormBand(band, text);
            if (!file->fault) file->out->Write(text.View());
            text.Clear();
        }
        lock.lock();
        file->nextBand = file->nextToWrite = file->bandCount;
        files_.push_back(std::move(file));
        if (threads_.empty()) {
            SaveAndLetGo(*files_.back(), lock);
            return number;
        }
        // Only the saving, which flushes to disk, goes to a thread.
        files_.back()->toSave = true;
        lock.unlock();
        bandsWaiting_.notify_all();
        return number;
    }
    files_.push_back(std::move(file));
    lock.unlock();
    bandsWaiting_.notify_all();
    return number;
}

// The outcome of a file started, bounds checked.  Called under the lock.
const BandedFileWriter::Outcome& BandedFileWriter::OutcomeOf(long file) const {
    if (file < 0 || file >= static_cast<long>(outcomes_.size()))
        ThrowOutOfBounds("BandedFileWriter", file, -1, static_cast<long>(outcomes_.size()) - 1, -1);
    return outcomes_[static_cast<std::size_t>(file)];
}

bool BandedFileWriter::IsDone(long file) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return OutcomeOf(file).done;
}

FileError BandedFileWriter::ErrorOf(long file) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return OutcomeOf(file).error;
}

bool BandedFileWriter::Wait(long file) {
    return WaitFor(file, nullptr, nullptr);
}

bool BandedFileWriter::Wait(long file, const MonotonicClock& clock,
                            const std::function<void()>& whileWaiting) {
    return WaitFor(file, &clock, whileWaiting ? &whileWaiting : nullptr);
}

bool BandedFileWriter::WaitFor(long file, const MonotonicClock* clock,
                               const std::function<void()>* whileWaiting) {
    std::unique_lock<std::mutex> lock(mutex_);
    // outcomes_ may grow while the lock is let go: the outcome is looked up
    // afresh each time.
    MonotonicClock::TimePoint handedOver;
    if (whileWaiting) handedOver = clock->Now();
    while (!OutcomeOf(file).done) {
        // The caller forms bands too rather than sit idle.
        long band = 0;
        if (File* next = TakeBand(band))
            FormBand(*next, band, lock);
        else if (whileWaiting)
            // Woken after a slice of the machine's time at the latest, to
            // look at the clock again: a clock that a test steps wakes no one.
            fileDone_.wait_for(lock, kHandOverSlice);
        else
            fileDone_.wait(lock);
        if (OutcomeOf(file).done || !whileWaiting) continue;
        if (clock->Now() - handedOver < kHandOverSlice) continue;
        lock.unlock();
        (*whileWaiting)();
        lock.lock();
        handedOver = clock->Now();
    }
    const Outcome& outcome = OutcomeOf(file);
    if (outcome.fault) std::rethrow_exception(outcome.fault);
    return outcome.written;
}

long BandedFileWriter::Unfinished() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<long>(files_.size());
}

// The next band to form: the files in the order started, each no more than
// kBandsAhead bands ahead of its writing.  Called under the lock.
BandedFileWriter::File* BandedFileWriter::TakeBand(long& band) {
    for (const std::unique_ptr<File>& file : files_) {
        if (file->nextBand < file->bandCount && file->nextBand < file->nextToWrite + kBandsAhead) {
            band = file->nextBand++;
            return file.get();
        }
    }
    return nullptr;
}

// The first file whose bands are all written and that no thread saves yet,
// taken for saving.  Called under the lock.
BandedFileWriter::File* BandedFileWriter::TakeFileToSave() {
    for (const std::unique_ptr<File>& file : files_) {
        if (file->toSave) {
            file->toSave = false;
            return file.get();
        }
    }
    return nullptr;
}

void BandedFileWriter::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        long band = 0;
        File* toSave = nullptr;
        File* file = nullptr;
        bandsWaiting_.wait(lock, [&] {
            toSave = TakeFileToSave();
            if (toSave == nullptr) file = TakeBand(band);
            return toSave != nullptr || file != nullptr || stopping_;
        });
        if (toSave != nullptr)
            SaveAndLetGo(*toSave, lock);
        else if (file != nullptr)
            FormBand(*file, band, lock);
        else
            return;
    }
}

// Forms a band taken by TakeBand, then writes what is next in line unless
// another thread is writing this file.  Called, and returns, under the lock.
void BandedFileWriter::FormBand(File& file, long band, std::unique_lock<std::mutex>& lock) {
    TextBuffer text;
    if (!spareBuffers_.empty()) {
        text = std::move(spareBuffers_.back());
        spareBuffers_.pop_back();
    }
    lock.unlock();
    std::exception_ptr fault = file.FormBand(band, text);
    lock.lock();
    if (fault && !file.fault) file.fault = std::move(fault);
    file.formed.emplace(band, std::move(text));
    if (!file.writing) WriteReadyBands(file, lock);
}

// Writes the formed bands that are next in line, one thread at a time per
// file; the one that writes the last band completes the file.  Called, and
// returns, under the lock.
void BandedFileWriter::WriteReadyBands(File& file, std::unique_lock<std::mutex>& lock) {
    file.writing = true;
    for (auto next = file.formed.find(file.nextToWrite); next != file.formed.end();
         next = file.formed.find(file.nextToWrite)) {
        TextBuffer text = std::move(next->second);
        file.formed.erase(next);
        const bool broken = file.fault != nullptr;
        lock.unlock();
        if (!broken) file.out->Write(text.View());
        lock.lock();
        ++file.nextToWrite;
        text.Clear();
        spareBuffers_.push_back(std::move(text));
        bandsWaiting_.notify_all();
    }
    file.writing = false;
    if (file.nextToWrite < file.bandCount) return;

    // Every band is written: no other thread holds this file any more.  The
    // caller, which may be the window's thread, leaves the saving and its
    // flush to disk to a thread (there is one: the caller forms bands only
    // of files that threads form too).
    if (std::this_thread::get_id() == caller_) {
        file.toSave = true;
        bandsWaiting_.notify_one();
        return;
    }
    SaveAndLetGo(file, lock);
}

// Saves the file unless forming it failed, records its outcome and lets it
// go: no other thread holds it any more.  The saving runs outside the lock.
// Called, and returns, under the lock.
void BandedFileWriter::SaveAndLetGo(File& file, std::unique_lock<std::mutex>& lock) {
    const bool broken = file.fault != nullptr;
    lock.unlock();
    const bool written = !broken && file.out->Save();
    const FileError error = written || broken ? FileError{} : file.out->Error();
    file.out.reset();
    lock.lock();
    outcomes_[static_cast<std::size_t>(file.number)] = {true, written, file.fault, error};
    files_.erase(
        std::find_if(files_.begin(), files_.end(),
                     [&file](const std::unique_ptr<File>& f) { return f.get() == &file; }));
    fileDone_.notify_all();
}

}  // namespace talmiro
