#pragma once

#include <chrono>

namespace talmiro {

// The clock that spaces the run's hand-overs to the window: steady, so a
// change of the system's time neither stops the window's repaints nor
// floods it with them.  A test hands in a clock of its own, which moves
// only when the test steps it, so what reaches the window when is decided
// by the test and not by how busy the machine is.
class MonotonicClock {
public:
    using Duration = std::chrono::steady_clock::duration;
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~MonotonicClock() = default;
    virtual TimePoint Now() const = 0;
};

// The machine's steady clock: every run but a test's.
class SteadyClock final : public MonotonicClock {
public:
    TimePoint Now() const override { return std::chrono::steady_clock::now(); }
};

}  // namespace talmiro
