#include "common/off_window_work.h"

#include <future>
#include <system_error>

#include "common/banded_file_writer.h"
#include "common/run_state.h"

namespace talmiro {

void RunOnAnotherThread(Run& run, const std::function<void()>& work) {
    std::future<void> done;
    try {
        done = std::async(std::launch::async, work);
    } catch (const std::system_error&) {
        work();
        return;
    }
    MonotonicClock::TimePoint handedOver = run.Monotonic->Now();
    // Woken after a slice of the machine's time at the latest, to look at
    // the run's clock again: a clock that a test steps wakes no one.
    while (done.wait_for(BandedFileWriter::kHandOverSlice) != std::future_status::ready) {
        if (run.Monotonic->Now() - handedOver < BandedFileWriter::kHandOverSlice) continue;
        run.HandOverToWindow();
        handedOver = run.Monotonic->Now();
    }
    done.get();
}

}  // namespace talmiro
