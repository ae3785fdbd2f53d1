#include "disk/fresh_files.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>

namespace talmiro {

// A slot holds one fresh file's path while the file may be on disk under
// it.  Slots are never freed, only used again, and the path is handed
// between a thread and the signal handler by the slot's state alone:
//   kFree    -> kFilling  a thread takes the slot and writes the path;
//   kFilling -> kNoted    the path is complete: the handler may take it;
//   kNoted   -> kFree     the thread forgets the file;
//   kNoted   -> kRemoving the handler takes it, removes the file, and the
//                         slot is never used again (the program is ending).
// A thread writes the path only in kFilling, the handler reads it only after
// it won kNoted -> kRemoving, so neither ever sees half a path.
struct FreshFileNote::Slot {
    enum State : int { kFree, kFilling, kNoted, kRemoving };
    std::atomic<int> state{kFree};
    std::atomic<char*> path{nullptr};
    std::size_t capacity = 0;  // of path, written in kFilling only
    // Written in kFilling only: the path is removed only while it holds
    // this file (a claimed name), else whatever it holds.
    bool guarded = false;
    FileIdentity file;
    Slot* next = nullptr;      // set before the slot is published, then fixed
};

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Every slot ever made, newest first.
std::atomic<FreshFileNote::Slot*>& Slots() {
    static std::atomic<FreshFileNote::Slot*> head{nullptr};
    return head;
}

// What each signal did before the handler took it over.
struct sigaction& EarlierAction(int signal) {
    static struct sigaction earlier[3] = {};
    for (int k = 0; k < 3; ++k)
        if (kSignals[k] == signal) return earlier[k];
    return earlier[0];
}

void RemoveFreshFiles(int signal) {
    const int savedErrno = errno;
    for (FreshFileNote::Slot* slot = Slots().load(std::memory_order_acquire); slot != nullptr;
         slot = slot->next) {
        int noted = FreshFileNote::Slot::kNoted;
        if (!slot->state.compare_exchange_strong(noted, FreshFileNote::Slot::kRemoving,
                                                 std::memory_order_acquire))
            continue;
        const char* path = slot->path.load(std::memory_order_relaxed);
        if (slot->guarded) {
            // lstat is one of the calls a handler may make.  The thread that
            // noted the name gives it no other file once the slot is taken
            // (Forget says so); another program could still swap the file
            // between the look and the removal, as it could between any
            // look and any step.
            struct stat holds {};
            if (::lstat(path, &holds) != 0 ||
                static_cast<std::uint64_t>(holds.st_dev) != slot->file.device ||
                static_cast<std::uint64_t>(holds.st_ino) != slot->file.inode)
                continue;
        }
        ::unlink(path);
    }
    // Ends the program by the signal, as it would have ended without the
    // files: the default action comes back, and the signal, blocked while
    // this handler runs, reaches it once the handler returns.
    ::sigaction(signal, &EarlierAction(signal), nullptr);
    ::raise(signal);
    errno = savedErrno;
}

void TakeOverSignals() {
    for (const int signal : kSignals) {
        struct sigaction earlier {};
        if (::sigaction(signal, nullptr, &earlier) != 0) continue;
        // A signal the program was started ignoring, or one it handles
        // itself in some other way, is left alone.
        if ((earlier.sa_flags & SA_SIGINFO) != 0 || earlier.sa_handler != SIG_DFL) continue;
        EarlierAction(signal) = earlier;
        struct sigaction removing {};
        removing.sa_handler = RemoveFreshFiles;
        sigfillset(&removing.sa_mask);
        removing.sa_flags = SA_RESTART;
        ::sigaction(signal, &removing, nullptr);
    }
}

FreshFileNote::Slot* TakeSlot() {
    for (FreshFileNote::Slot* slot = Slots().load(std::memory_order_acquire); slot != nullptr;
         slot = slot->next) {
        int free = FreshFileNote::Slot::kFree;
        if (slot->state.compare_exchange_strong(free, FreshFileNote::Slot::kFilling,
                                                std::memory_order_acquire))
            return slot;
    }
    auto* slot = new FreshFileNote::Slot;
    slot->state.store(FreshFileNote::Slot::kFilling, std::memory_order_relaxed);
    FreshFileNote::Slot* head = Slots().load(std::memory_order_relaxed);
    do slot->next = head;
    while (!Slots().compare_exchange_weak(head, slot, std::memory_order_release,
                                          std::memory_order_relaxed));
    return slot;
}

}  // namespace

FreshFileNote::FreshFileNote(const std::filesystem::path& path) : FreshFileNote(path, nullptr) {}

FreshFileNote::FreshFileNote(const std::filesystem::path& path, const FileIdentity& file)
    : FreshFileNote(path, &file) {}

FreshFileNote::FreshFileNote(const std::filesystem::path& path, const FileIdentity* file) {
    static std::once_flag signalsTaken;
    std::call_once(signalsTaken, TakeOverSignals);
    Slot* slot = TakeSlot();
    slot->guarded = file != nullptr;
    slot->file = file != nullptr ? *file : FileIdentity{};
    const std::string& text = path.native();
    if (slot->capacity < text.size() + 1) {
        // Nothing else reads the slot's path while it is being filled: the
        // old one may go.
        delete[] slot->path.load(std::memory_order_relaxed);
        slot->capacity = text.size() + 1;
        slot->path.store(new char[slot->capacity], std::memory_order_relaxed);
    }
    std::memcpy(slot->path.load(std::memory_order_relaxed), text.c_str(), text.size() + 1);
    slot->state.store(Slot::kNoted, std::memory_order_release);
    slot_ = slot;
}

FreshFileNote::~FreshFileNote() {
    Forget();
}

FreshFileNote::FreshFileNote(FreshFileNote&& other) noexcept
    : slot_(std::exchange(other.slot_, nullptr)) {}

FreshFileNote& FreshFileNote::operator=(FreshFileNote&& other) noexcept {
    if (this != &other) {
        Forget();
        slot_ = std::exchange(other.slot_, nullptr);
    }
    return *this;
}

bool FreshFileNote::Forget() {
    Slot* slot = std::exchange(slot_, nullptr);
    if (slot == nullptr) return true;
    int noted = Slot::kNoted;
    // Taken by the handler meanwhile: the program is ending, and the slot
    // stays its.
    return slot->state.compare_exchange_strong(noted, Slot::kFree, std::memory_order_release);
}

}  // namespace talmiro
