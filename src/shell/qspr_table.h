#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/table_lines.h"

namespace talmiro {

struct Run;

// The file that names the whole-molecule descriptor columns: read by the
// run's set-up, and one of the run's inputs from its start.
inline constexpr const char* kDescriptorNamesFile = "descript.txt";

// The tokens of a table line: maximal runs of characters other than TAB and
// SPACE, at most maxTokens of them.
std::vector<std::string> SplitTokens(std::string_view line, std::size_t maxTokens = 3);

// The six lines that open the report: program line, table name, date, time.
std::vector<std::string> ReportHeaderLines(const Run& run);

// A QSPR table as read: its non-empty items in file order (item 0 the
// header), and for each the number of the file line it stands on (from 1)
// with that line as written, so that a refusal can show the user the line
// they wrote, commas and all.
struct QsprTableText {
    std::vector<std::string> items;
    std::vector<long> itemLines;
    // Every line of the file, without its CR LF or LF; line n is lines[n - 1].
    std::vector<std::string> lines;
    // The file is UTF-16 text, as a spreadsheet saves "Unicode text": its
    // items are no names or values, and the table is refused for it.
    bool utf16 = false;
};

// The table of a text, read item by item as every input file is.  A UTF-8
// byte-order mark at its start is no part of the first line.
QsprTableText QsprTableOfText(std::string text);

// Why the QSPR table at hand cannot be analyzed, as report lines (none when
// it can).  A refusal that concerns one line names its number and shows it
// as written, and says how a comma in it was read; a spreadsheet's CSV,
// its columns joined by commas or by semicolons, is refused as one, with
// what to save instead.
std::vector<std::string> QsprTableRefusal(const QsprTableText& table);

// The OK of the table window: creates the report with its header, reads
// TableFileName into TableLines, counts the calibration and prediction
// molecules and derives the run parameters.  A table that cannot be analyzed
// is refused with an attention block after the header (one that cannot be
// read, with the system's reason): then false, and the run goes straight
// to the results window.  A first line that reads as a
// molecule line (a number or ? as its second word) is still the header, and
// the report says so after its own header, before the refusal of a table
// refused.  A molecule named on more than one line is a molecule of the run
// for each, and the report names it with its lines.  A working directory
// where the report cannot be created is refused too: then nothing is
// analyzed, and ReportWriteFailure names the folder and the reason.
bool StartRun(Run& run);

}  // namespace talmiro
