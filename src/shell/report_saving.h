#pragma once

#include <string>

namespace talmiro {

struct Run;

// What the results window says once of failed report writes: the first
// failure and how many lines the report file does not hold, which the list
// shows at its end.  Empty when every write succeeded.
std::string ReportFailureMessage(const Run& run);

// What Quit says when the report was saved under `name` still without the
// `lineCount` lines at the end of the list, which could not be written.
std::string SavedWithoutLinesMessage(const std::string& name, long lineCount);

// The name the save dialog proposes: the first 7 characters of
// TableFileName (all of it when shorter) followed by ".rez".
std::string DefaultReportName(const Run& run);

struct ReportRenameResult {
    bool renamed = false;
    // No report of this run is there (nothing, not a regular file, or
    // another file than the run's own report), so no answer can save it.
    bool reportMissing = false;
    // Why the report keeps its name, as a sentence for the user ("" when
    // renamed).
    std::string reason;
};

// Renames "rezultat.rez" to the answer as typed (no extension added; a name
// without directory stays in the run's directory), when the name itself
// holds the run's own report (IsOwnReport, common/report_file.h).  An
// existing file is never overwritten, and "rezultat.rez" itself is no
// answer: the report would otherwise be lost under a name the next run
// overwrites.  An empty answer is refused as well.  A copy to another disk
// opens its files as the run does (Run::Files): a lease is waited out, the
// window getting its events meanwhile.
ReportRenameResult RenameReport(Run& run, const std::string& answer);

}  // namespace talmiro
