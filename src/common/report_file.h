#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "disk/file_saver.h"

namespace talmiro {

struct Run;

inline constexpr const char* kReportFileName = "rezultat.rez";

// The exit status of a program whose run or Quit an internal error (a
// program fault) stopped: the desktop program's after a fault in Quit's
// save, the headless runner's when the report holds an internal error.
inline constexpr int kInternalErrorStatus = 3;

// The report is a text file of CR LF lines, made in the working folder
// under its own name.  CreateReport makes it as a fresh file that takes the
// name whole (AppendedFile::MakeAnew, disk/appended_file.h: a link there is
// replaced, never written through, and a FIFO, a folder, a device or one of
// the run's inputs there is refused before anything is written) and keeps
// it open
// (Run::ReportFile).  From then until Quit the report is that file,
// whatever its name holds later: every block is appended whole on its own
// descriptor, so the file is complete after every block, and another file
// that takes the name meanwhile (a second run's report, an editor's new
// copy) never gets a block, nor does a name emptied meanwhile get a report
// made anew.  Each returns false when the block did not reach the file; the
// first failure of the run is also kept in ReportWriteFailure (the folder
// and the reason), which the results window says once, so a caller that has
// nothing else to do about it may discard the result explicitly.  A block
// that cannot be written leaves the file as it was before it (no part of
// the block stays) and its lines are kept in UnwrittenReport, so the
// results window can show what the file lacks: the notes of the files that
// were not saved above all.  Every later block of the run is kept there
// behind it, without trying the file again, so the blocks stay in pipeline
// order: the file holds those before the first one held back, the kept
// lines the rest.  CreateReport starts a new report, with nothing kept and
// no failure.
// A block appended while blocks are held behind a save not yet ended
// (below) is held behind them, and counts as written.
[[nodiscard]] bool CreateReport(Run& run, const std::vector<std::string>& lines);
[[nodiscard]] bool AppendToReport(Run& run, const std::vector<std::string>& lines);

// Appends the block `lines` makes once every save in `awaited` has ended
// (a file's note says it was saved, or could not be, only once that is
// known): until then the block is held in its place, and every block
// appended after it is held behind it, so that the report reads in the
// run's order, as if each file had been saved at once.  `lines` runs on
// the run's thread when the block's turn comes, and may note in the run
// what the saves came to.  Held blocks are written as their saves end,
// whenever the run appends to its report, and all of them by FinishSaving.
void AppendToReportOnceSaved(Run& run, std::vector<Ticket> awaited,
                             std::function<std::vector<std::string>()> lines);

// Writes the held blocks whose saves have ended, in order, up to the first
// that still waits.  A program fault is told once, in one internal-error
// block (the block RunGuarded writes), where the first note that awaits
// its save stands: that note's lines are not made, since they would speak
// of a save that has no end of the disk's, and RunStoppedByFault is thrown
// here, on the run's thread, so that the step under way stops as if the
// save had been made in it.  A later note that awaits a save whose fault
// has been told adds nothing: no second block, and none of its lines, even
// those about other files (a note's lines are made whole or not at all).  While RunGuarded writes its block for another fault, a
// note whose save's fault is not told yet stays held for the next writing,
// so each fault's block stands in the run's order.
void WriteReportBlocksReady(Run& run);

// Waits until every save of the run has ended, handing over to the window
// whenever the run's clock says a slice has passed, and writes every held
// block: the run's end, before the results window shows the report.  A
// save's program fault is told as WriteReportBlocksReady tells it, and
// RunStoppedByFault thrown with the blocks after it still held.
void FinishSaving(Run& run);

// Every byte of the run's own report, read through the descriptor that
// writes it (never by name, so nothing else at the name is read and no
// lease is waited for).  False when the run has no report or it cannot be
// read.
bool ReadOwnReport(Run& run, std::string& text);

// What the results window lists and prints: every item of the run's own
// report (ReadOwnReport) and then, when blocks could not be written, an
// empty line, a heading and the items of their lines (with the count of the
// lines not kept).  False when the run's own report cannot be read; `items`
// then hold the items of the unwritten lines alone.
bool ReadReportItems(Run& run, std::vector<std::string>& items);

// Appends the unwritten lines, under their heading, to the run's own report
// (Quit does, before the report is saved, so the saved report holds what
// the list shows, in the same order); when the run could write no report at
// all, they make it now.  Nothing is kept any more once they are written.
// True when they were written or none were kept.
bool WriteUnwrittenReportLines(Run& run);

// True when the run has lines for its report and no report file: not even
// its first block could be written.  Whatever holds the report's name is
// then no report of this run.
bool ReportNeverWritten(const Run& run);

// The shape of every run-stopping message: an empty line,
// "     A T T E N T I O N !", an empty line, then the message lines as given
// (each normally indented by five blanks).
[[nodiscard]] bool AppendAttentionBlock(Run& run, const std::vector<std::string>& messageLines);

// The first message line of a block about one molecule's output:
// "     Regarding NAME molecule ...".
std::string RegardingLine(const std::string& moleculeName);

// The message lines for a molecule that the program cannot hold (more atoms
// than its tables), which the reader prints in an attention block.
std::vector<std::string> TooLargeMoleculeMessage(const std::string& moleculeName);

// Thrown once a save's program fault has been told in its internal-error
// block (WriteReportBlocksReady): it stops the step under way, and
// RunGuarded, which catches it, writes no second block for the fault.  No
// std::exception, so that no handler of faults takes it for a new one.
struct RunStoppedByFault {};

// What a program fault says, for the internal-error block and for Quit:
// its own words, that the computer ran out of memory, or, for a fault that
// is no std::exception, that it is of an unknown kind.
std::string InternalErrorReason(const std::exception_ptr& fault);

// Runs one step of the run.  A program fault it raises (a table index
// outside its bounds, memory exhausted) becomes an "internal error"
// attention block instead of ending the program; then false.  A save's
// fault the step met has its block already (RunStoppedByFault): false too.
bool RunGuarded(Run& run, const std::function<void()>& step);

}  // namespace talmiro
