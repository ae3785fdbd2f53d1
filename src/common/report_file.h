#pragma once

#include <functional>
#include <string>
#include <vector>

namespace talmiro {

struct Run;

inline constexpr const char* kReportFileName = "rezultat.rez";

// The report is a text file of CR LF lines.  Every writer opens it, writes a
// block of whole lines and closes it again, so the file on disk is complete
// after every block.  Both return false when the file cannot be written.
bool CreateReport(const Run& run, const std::vector<std::string>& lines);
bool AppendToReport(const Run& run, const std::vector<std::string>& lines);

// The shape of every run-stopping message: an empty line,
// "     A T T E N T I O N !", an empty line, then the message lines as given
// (each normally indented by five blanks).
bool AppendAttentionBlock(const Run& run, const std::vector<std::string>& messageLines);

// Runs one step of the run.  A program fault it raises (a table index
// outside its bounds, memory exhausted) becomes an "internal error"
// attention block instead of ending the program; then false.
bool RunGuarded(const Run& run, const std::function<void()>& step);

}  // namespace talmiro
