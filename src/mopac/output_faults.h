#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "disk/regular_file.h"

namespace talmiro {

// What the report says of an output the run cannot read: the pre-check
// names every such output at once, the first pass the one it stops at (an
// output exempt from the pre-check, or one changed since), each with the
// true reason and, only where it is the cure, the advice to compute the
// molecule again.

// The record of the layout read that holds the method line, after the
// banner:
//   PM6 CALCULATION RESULTS
inline constexpr long kMethodRecord = 15;

// The names of a folder that differ from a name in the case of their ASCII
// letters alone ("1-Bromobutane.out" for "1-bromobutane.out"), the folder
// listed once, when first asked: a pre-check of thousands of missing
// outputs reads it once.
class FolderNames {
public:
    explicit FolderNames(std::filesystem::path folder) : folder_(std::move(folder)) {}
    // In the order of their bytes; none when the folder cannot be listed.
    std::vector<std::string> DifferingInCaseFrom(const std::string& name);

private:
    std::filesystem::path folder_;
    bool listed_ = false;
    // Each name of the folder under its ASCII letters made small.
    std::multimap<std::string, std::string> byFoldedName_;
};

// Why the output at `path`, which could not be opened for `error`, cannot be
// read: it is not in the folder (a name that holds nothing), with the names
// there that differ from it in case only; or the system's reason.  Neither
// is cured by computing the molecule again, so neither advises it.
std::vector<std::string> UnopenedOutputLines(const std::filesystem::path& path,
                                             const FileError& error, FolderNames& names);

// Why an output that holds no end marker cannot be read: its calculation
// did not run to its end, and only computing it again cures that.
std::vector<std::string> NoEndMarkerLines(const std::string& fileName);

// Why an output is not in the layout read, as the output's own lines show
// it: `text` is the output as read, `at` where its record kMethodRecord
// starts in it or, for an output that ends before that record
// (`endsBefore`), where its end marker starts.  A record ends at a comma as
// at a line end, so the line a user sees in an editor is named (and, for a
// record after a comma, the comma) and quoted as written; then the MOPAC
// version the output's banner names, when it names one.
std::vector<std::string> LayoutFaultLines(const std::string& fileName, std::string_view text,
                                          std::size_t at, bool endsBefore);

// Said once after the layout faults of one block: where the layout read has
// its method line, and where the user reads more.
std::vector<std::string> LayoutAdviceLines();

// The MOPAC version that the banner at the output's head names, such as
//   **                              MOPAC v22.0.6                                **
// or "MOPAC2016"; "" when it names none.  The banner is the lines at the
// head that are blank or begin, after blanks, with "*": a version named
// further down (in a title or a keyword's note) says nothing of the program
// that wrote the output.
std::string MopacVersionNamed(std::string_view text);

}  // namespace talmiro
