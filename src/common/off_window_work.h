#pragma once

#include <functional>

namespace talmiro {

struct Run;

// Runs `work` on a thread of the run's saver (Run::Saves) and waits for it
// on the run's thread, handing over to the window whenever the run's clock
// (Run::Monotonic) says FileSaver::kHandOverSlice has passed, as long as
// the work is under way (a quick work gets no hand-over).  For what keeps
// the disk busy on the window thread's behalf when the window must have the
// outcome before it goes on (Quit's save): a flush to disk may take a long
// while (a slow disk, a USB stick), and the window must answer meanwhile.
// The work must not touch the window, nor ask Run::Files() (whose rules
// would hand over on its thread): the caller asks for the rules and hands
// them in.  What it throws is thrown here.  Where the system can start no
// thread, the work runs on the caller's thread, and the window waits for
// it.
void RunOnAnotherThread(Run& run, const std::function<void()>& work);

}  // namespace talmiro
