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

// The name the save dialog is built on: the first 7 characters of
// TableFileName (all of it when shorter) followed by ".rez".
std::string DefaultReportName(const Run& run);

// The name the save dialog proposes each time it asks: the first of
// DefaultReportName, then the same with "_2", "_3", ... before ".rez", that
// holds nothing in the run's folder now, so that Enter saves the report.
// (After 9999 taken names, DefaultReportName itself: the user must type one.)
std::string ProposedReportName(const Run& run);

// Why Quit has no report to save, as a sentence for the user: the run
// could make none, not even of the lines it kept.  "" when it has one.
std::string NothingToSaveMessage(const Run& run);

struct ReportRenameResult {
    bool renamed = false;
    // The run has no report to save (it could make none, or its own file
    // cannot be read), so no answer can save it.
    bool reportMissing = false;
    // Why the report was not saved, as a sentence for the user ("" when
    // renamed).
    std::string reason;
    // When saved while "rezultat.rez" no longer held the run's report: one
    // sentence saying that whatever holds that name was left as it is.
    std::string note;
    // An internal error (a program fault) stopped the save: the answer
    // holds nothing of it, and `reason` says so and where the report is
    // now.  The same fault may come again, so no answer is asked for.
    bool faulted = false;
    // After such a fault: "rezultat.rez" still holds the run's own report.
    bool reportKept = false;
};

// Saves the run's own report (Run::ReportFile, the file the run made) under
// the answer as typed (no extension added; a name without directory stays
// in the run's directory, one with a directory is taken relative to it),
// through Quit's door (FileSaver::SaveReport): the report itself takes the
// answer as a second name where it can, which needs no room on a full
// disk, else a copy of its bytes does; either way the answer is taken only
// while nothing holds it, and the report is called saved only once it is
// on disk under the answer.  While "rezultat.rez" still holds the report,
// that name goes once the report is saved; otherwise (a second run's report
// or an editor's copy took the name, or it was removed) whatever holds
// "rezultat.rez" is left alone, and the note says so.  An existing file is
// never overwritten, and "rezultat.rez" itself is no answer: the report
// would otherwise be lost under a name the next run overwrites.  An empty
// answer is refused as well.  A save that fails leaves nothing under the
// answer, which the next answer may then be again.  The window answers
// while the report goes to disk: the run's thread hands over to it.  A
// program fault inside the save, or in this step itself, is no crash: it
// is told as `faulted`, with what it said (memory running out while the
// words of a saved report's outcome are made would be told so too, and
// while those of the fault are made would still throw).
ReportRenameResult RenameReport(Run& run, const std::string& answer);

}  // namespace talmiro
