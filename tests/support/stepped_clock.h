#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "common/progress_surface.h"
#include "disk/monotonic_clock.h"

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

    // Waits until the clock has been read more than `count` times in all, or
    // until the hand-overs the test counts in `handOvers` pass `handedOver`:
    // code that spaced its hand-overs by some other clock would never read
    // this one, and its test then fails instead of waiting for ever.  Gives
    // up after kAwaitAtMost too: a test that stopped early (a failed
    // assertion) reads the clock no more, and its thread that waits here must
    // still end.
    void AwaitReadings(long count, const std::atomic<int>& handOvers, int handedOver) const {
        const auto giveUp = std::chrono::steady_clock::now() + kAwaitAtMost;
        while (Readings() <= count && handOvers.load() <= handedOver &&
               std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
    }
    static constexpr std::chrono::seconds kAwaitAtMost{10};

    // Steps the clock, then waits until it has been read twice since (so the
    // code under test has done what the first reading decided) or, were the
    // code to go by some other clock, it has handed over twice since.
    void StepAndAwait(Duration by, const std::atomic<int>& handOvers) {
        const int handedOver = handOvers.load();
        AwaitReadings(Step(by) + 1, handOvers, handedOver + 1);
    }

private:
    mutable std::mutex mutex_;
    mutable long readings_ = 0;
    TimePoint now_{};
};

// The run's window, each hand-over of which takes a second of the run's
// clock: a wait that goes by that clock and hands over at every try ends
// after as many tries as it lasts seconds, in a few milliseconds each, long
// before the system would break a lease itself.
class SecondPerHandOver final : public NullProgress {
public:
    explicit SecondPerHandOver(SteppedClock& clock) : clock_(clock) {}
    void DoEvents() override {
        clock_.Step(std::chrono::seconds{1});
        ++handOvers;
    }
    long handOvers = 0;

private:
    SteppedClock& clock_;
};

}  // namespace talmiro::testing
