/*
 * Hands the work to the run's saver as a job, waits for it while yielding to the window, then
 * rethrows any fault the work raised.
 */
#include "common/off_window_work.h"

#include <exception>

#include "common/file_saver.h"
#include "common/run_state.h"

namespace talmiro {

void RunOnAnotherThread(Run& run, const std::function<void()>& work) {
    const std::shared_ptr<const PendingSave> done = run.Saves.Start([&work](FileError&) {
        work();
        return true;
    });
    // The work is captured by reference, so this wait must end before the function returns.
    run.Saves.Wait(*done, run.Monotonic, [&run] { run.HandOverToWindow(); });
    if (done->Fault()) std::rethrow_exception(done->Fault());
}

}  // namespace talmiro
