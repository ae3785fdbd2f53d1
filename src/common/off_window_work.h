#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/regular_file.h"

namespace talmiro {

struct Run;

// Runs `work` on a thread of its own while the run's thread hands over to
// the window whenever the run's clock (Run::Monotonic) says
// BandedFileWriter::kHandOverSlice has passed, as long as the work is under
// way (a quick work gets no hand-over).  For what keeps
// the disk busy on the window thread's behalf: a flush to disk may take a
// long while (a slow disk, a USB stick), and the window must answer
// meanwhile.  The work must not touch the window, nor ask Run::Files()
// (whose rules would hand over on its thread): the caller asks for the
// rules and hands them in.  What it throws is thrown here.  Where no thread
// can be started, the work runs on the caller's thread.
void WhileTheWindowAnswers(Run& run, const std::function<void()>& work);

// ReplaceFileContent of the run's file `name`, committed (flushed to disk
// and given its name) while the window answers.
[[nodiscard]] bool ReplaceRunFileContent(Run& run, const std::string& name,
                                         std::string_view content, FileError* error = nullptr);

}  // namespace talmiro
