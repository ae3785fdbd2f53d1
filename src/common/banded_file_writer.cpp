#include "common/banded_file_writer.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <system_error>
#include <utility>

#include "common/table.h"
#include "disk/replacing_file.h"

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

BandedFileWriter::BandedFileWriter(FileSaver& saver, int threads)
    : saver_(saver), threadLimit_(std::max(1, threads)) {}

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
    // A file of one band is formed and written by the caller alone.
    const long wanted = file->bandCount > 1 ? std::min<long>(threadLimit_, file->bandCount) : 0;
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
        outcomes_.back() = {true, nullptr, SaveTicket::NotSaved(target, file->out->Error())};
        return number;
    }
    files_.push_back(std::move(file));
    File& started = *files_.back();
    if (started.bandCount == 1 || threads_.empty()) {
        // Every band is the caller's: no thread takes one.
        started.nextBand = started.bandCount;
        lock.unlock();
        TextBuffer text;
        for (long band = 0; band < started.bandCount && !started.fault; ++band) {
            started.fault = started.FormBand(band, text);
            if (!started.fault) started.out->Write(text.View());
            text.Clear();
        }
        lock.lock();
        started.nextToWrite = started.bandCount;
        HandOverAndLetGo(started, lock);
        return number;
    }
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

Ticket BandedFileWriter::SaveOf(long file) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return OutcomeOf(file).save;
}

void BandedFileWriter::Wait(long file) {
    WaitFor(file, nullptr, nullptr);
}

void BandedFileWriter::Wait(long file, const MonotonicClock& clock,
                            const std::function<void()>& whileWaiting) {
    WaitFor(file, &clock, whileWaiting ? &whileWaiting : nullptr);
}

void BandedFileWriter::WaitFor(long file, const MonotonicClock* clock,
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

void BandedFileWriter::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        long band = 0;
        File* file = nullptr;
        bandsWaiting_.wait(lock, [&] {
            file = TakeBand(band);
            return file != nullptr || stopping_;
        });
        if (file == nullptr) return;
        FormBand(*file, band, lock);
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

    // Every band is written: no other thread holds this file any more.
    HandOverAndLetGo(file, lock);
}

// Hands a file whose bands are all written to the saver, unless forming it
// failed, records its outcome and lets it go.  Called, and returns, under
// the lock.
void BandedFileWriter::HandOverAndLetGo(File& file, std::unique_lock<std::mutex>& lock) {
    std::unique_ptr<ReplacingFile> out = std::move(file.out);
    const std::exception_ptr fault = file.fault;
    lock.unlock();
    // The file's text is all in it before the file is done: what is done
    // holds no memory of the writer's.
    if (!fault) out->WriteGathered();
    // A file whose forming failed is not written: its fresh file goes.
    Ticket save = fault ? SaveTicket::NotSaved(out->Target()) : saver_.Save(std::move(out));
    out.reset();
    lock.lock();
    outcomes_[static_cast<std::size_t>(file.number)] = {true, fault, std::move(save)};
    files_.erase(
        std::find_if(files_.begin(), files_.end(),
                     [&file](const std::unique_ptr<File>& f) { return f.get() == &file; }));
    fileDone_.notify_all();
}

}  // namespace talmiro
