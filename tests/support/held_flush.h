#pragma once

// Flushes held at the flush seam until the test lets them go: a test sees
// what goes on while a save waits for the disk.  A held flush lets go after
// ten seconds whatever happens, so that a step that wrongly waits for it
// fails the test rather than hanging it.

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace talmiro::testing {

class HeldFlushes {
public:
    // How long a held flush waits at most.
    static constexpr std::chrono::seconds kLetGoAfter{10};

    // A flush seam (FileRules::beforeFlush) that holds each flush whose
    // path `holds` picks, and lets every other flush go at once; `answer`
    // is what the held flushes then come to (0: the system flushes).
    std::function<int(const std::filesystem::path&)> Seam(
        std::function<bool(const std::filesystem::path&)> holds, int answer = 0) {
        return [this, holds = std::move(holds), answer](const std::filesystem::path& path) {
            if (!holds(path)) return 0;
            std::unique_lock<std::mutex> lock(mutex_);
            ++arrived_;
            changed_.notify_all();
            changed_.wait_for(lock, kLetGoAfter, [this] { return open_; });
            return answer;
        };
    }

    // Waits until `count` flushes are held (or the ten seconds have passed);
    // true when they are.
    bool WaitForHeld(int count) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, kLetGoAfter, [&] { return arrived_ >= count; });
    }

    // Lets every held flush go, and every later one through.
    void LetGo() {
        const std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

    bool LetGoYet() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return open_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = 0;
    bool open_ = false;
};

// A path whose name begins with `prefix` (a fresh file: "table.new-").
inline std::function<bool(const std::filesystem::path&)> NamedLike(std::string prefix) {
    return [prefix = std::move(prefix)](const std::filesystem::path& path) {
        return path.filename().string().starts_with(prefix);
    };
}

// Waits, a millisecond at a time, until `ready` says so or the seconds have
// passed; true when it did.
inline bool WaitUntil(const std::function<bool()>& ready,
                      std::chrono::seconds atMost = HeldFlushes::kLetGoAfter) {
    const auto giveUp = std::chrono::steady_clock::now() + atMost;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds{1});
    }
    return true;
}

}  // namespace talmiro::testing
