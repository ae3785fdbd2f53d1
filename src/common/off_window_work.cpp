#include "common/off_window_work.h"

#include <future>
#include <system_error>

#include "common/banded_file_writer.h"
#include "common/replacing_file.h"
#include "common/run_state.h"

namespace talmiro {

void WhileTheWindowAnswers(Run& run, const std::function<void()>& work) {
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

bool ReplaceRunFileContent(Run& run, const std::string& name, std::string_view content,
                           FileError* error) {
    const FileRules rules = run.Files();
    const std::filesystem::path path = run.PathOf(name);
    bool written = false;
    WhileTheWindowAnswers(run, [&] { written = ReplaceFileContent(path, content, rules, error); });
    return written;
}

}  // namespace talmiro
