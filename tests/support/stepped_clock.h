#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "common/monotonic_clock.h"

namespace talmiro::testing {

// A clock that stands still until the test steps it, so what is spaced by
// time happens when the test says and not when a busy machine gets round
// to it.  It counts its readings, so that a test on another thread can wait
// until the code under test has looked at the clock since a step.  Any
// thread may read or step it.
class SteppedClock final : public MonotonicClock {
public:
    TimePoint Now() const override {
        std::lock_guard<std::mutex> lock(mutex_);
        ++readings_;
        read_.notify_all();
        return now_;
    }

    // Moves the clock on; gives the readings so far, for AwaitReadings.
    long Step(Duration by) {
        std::lock_guard<std::mutex> lock(mutex_);
        now_ += by;
        return readings_;
    }

    // How far the clock has been stepped.
    Duration Elapsed() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return now_ - TimePoint{};
    }

    long Readings() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return readings_;
    }

    // Waits until the clock has been read more than `count` times in all.
    void AwaitReadings(long count) const {
        std::unique_lock<std::mutex> lock(mutex_);
        read_.wait(lock, [&] { return readings_ > count; });
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable read_;
    mutable long readings_ = 0;
    TimePoint now_{};
};

}  // namespace talmiro::testing
