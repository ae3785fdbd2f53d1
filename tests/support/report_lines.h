#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace talmiro::testing {

// The report's first lines, for a run on `table` made by MakeRun, whose
// clock stands at 12-31-2026 23:59:07.
inline std::vector<std::string> ReportHeader(const std::string& table) {
    return {"", "     Program TALMIRO", "     file: " + table,
            "", "     12-31-2026",      "     23:59:07"};
}

// The lines the report of every run that went to its end closes with.
inline const std::vector<std::string> kClosingRemark = {
    "", "", "     Also you may calculate by hand other descriptors and then may save",
    "     these descriptors as other descriptor table. See program documentation.", ""};

// The last `count` lines, or all of them when there are fewer.
inline std::vector<std::string> LastLines(const std::vector<std::string>& lines,
                                          std::size_t count) {
    if (lines.size() <= count) return lines;
    return {lines.end() - static_cast<std::ptrdiff_t>(count), lines.end()};
}

inline bool EndsWithClosingRemark(const std::vector<std::string>& lines) {
    return LastLines(lines, kClosingRemark.size()) == kClosingRemark;
}

// The attention block around message lines, as the report shows it.
inline std::vector<std::string> AttentionBlock(const std::vector<std::string>& message) {
    std::vector<std::string> lines = {"", "     A T T E N T I O N !", ""};
    lines.insert(lines.end(), message.begin(), message.end());
    return lines;
}

// The heading above the lines the report file could not take, where the
// results window lists them and where they are written at the end.
inline const std::vector<std::string> kUnwrittenLinesHeading = {
    "", "     These lines could not be written to the report during the run:"};

// What the results list shows of report lines: each line one item, without
// the blanks at its start (none of these texts holds a comma, which would
// split a line into items).
inline std::vector<std::string> ListedItems(const std::vector<std::string>& lines) {
    std::vector<std::string> items;
    for (const std::string& line : lines) {
        const std::size_t start = line.find_first_not_of(' ');
        items.push_back(start == std::string::npos ? "" : line.substr(start));
    }
    return items;
}

// What the results window is told when the report cannot be written in
// `folder`, `reason` being the system's text for the error.
inline std::string ReportNotWritten(const std::filesystem::path& folder,
                                    const std::string& reason) {
    return "The report rezultat.rez could not be written in the folder " +
           std::filesystem::absolute(folder).string() + ": " + reason + ".";
}

// What Quit's box says when an internal error stopped the save of the
// report as `answer`: the fault's words `why` (without a closing dot, within
// brackets), then `where` (below) the run's report is now.
inline std::string QuitFaultMessage(const std::string& answer, const std::string& why,
                                    const std::string& where) {
    return "The report was not saved as " + answer + ": an internal error stopped the save (" +
           why + ").  " + where +
           "The program ends now.  Please report this fault with the report and the input files.";
}

// Where the run's report is after Quit's faulted save: still under its
// name in the working folder `folder` (its plain absolute path), ...
inline std::string ReportStaysIn(const std::string& folder) {
    return "The report stays as rezultat.rez in the working folder, " + folder + ".  ";
}

// ... lost with its name, which holds nothing, ...
inline const std::string kReportLostWithItsName =
    "Nothing is named rezultat.rez any more, so the report is lost when the program ends.  ";

// ... or lost while its name holds another file.
inline const std::string kReportLostToAnotherFile =
    "The file now named rezultat.rez is not this run's report, so this run's report is lost "
    "when the program ends.  ";

}  // namespace talmiro::testing
