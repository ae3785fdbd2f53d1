#pragma once

#include <functional>
#include <string>
#include <vector>

namespace talmiro {

struct Run;

inline constexpr const char* kReportFileName = "rezultat.rez";

// The report is a text file of CR LF lines.  Every writer opens it, writes a
// block of whole lines and closes it again, so the file on disk is complete
// after every block.  It is opened through the one way in (regular_file.h):
// a name that holds no regular file is a report that cannot be written,
// never one the run waits on.  Each returns false when the block did not
// reach the file; the first failure of the run is also kept in
// ReportWriteFailure (the folder and the reason), which the results window
// says once, so a caller that has nothing else to do about it may discard
// the result explicitly.  A block that cannot be written leaves the file as
// it was before it (no part of the block stays) and its lines are kept in
// UnwrittenReport, so the results window can show what the file lacks: the
// notes of the files that were not saved above all.  Every later block of
// the run is kept there behind it, without trying the file again, so the
// blocks stay in pipeline order: the file holds those before the first one
// held back, the kept lines the rest.  CreateReport starts a new report,
// with nothing kept and no failure.
[[nodiscard]] bool CreateReport(Run& run, const std::vector<std::string>& lines);
[[nodiscard]] bool AppendToReport(Run& run, const std::vector<std::string>& lines);

// What the results window lists and prints: every item of the report file
// and then, when blocks could not be written, an empty line, a heading and
// the items of their lines (with the count of the lines not kept).  False
// when the report file cannot be read; `items` then hold the items of the
// unwritten lines alone.
bool ReadReportItems(const Run& run, std::vector<std::string>& items);

// Appends the unwritten lines, under their heading, to the report file when
// it is there (Quit does, before the report takes its new name, so the saved
// report holds what the list shows, in the same order); nothing is kept any
// more once they are written.  True when they were written or none were
// kept.
bool WriteUnwrittenReportLines(Run& run);

// The shape of every run-stopping message: an empty line,
// "     A T T E N T I O N !", an empty line, then the message lines as given
// (each normally indented by five blanks).
[[nodiscard]] bool AppendAttentionBlock(Run& run, const std::vector<std::string>& messageLines);

// The first message line of a block about one molecule's output:
// "     Regarding NAME molecule ...".
std::string RegardingLine(const std::string& moleculeName);

// The message lines for a molecule that the program cannot hold, which the
// reader and the composition descriptors both print in an attention block.
std::vector<std::string> TooLargeMoleculeMessage(const std::string& moleculeName);

// Runs one step of the run.  A program fault it raises (a table index
// outside its bounds, memory exhausted) becomes an "internal error"
// attention block instead of ending the program; then false.
bool RunGuarded(Run& run, const std::function<void()>& step);

}  // namespace talmiro
