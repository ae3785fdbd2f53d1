#include "mopac/output_faults.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "common/mopac_records.h"
#include "common/shown_text.h"

namespace talmiro {

namespace {

// How many names that differ in case only one line names.
constexpr std::size_t kMostNamesDifferingInCase = 3;

std::string Folded(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

// Where a record starts, as a user finds it in an editor: its line (from
// 1), the commas of that line before it, and the line as written, without
// the CR of a CR LF.
struct PlaceInText {
    long line = 1;
    long commasBefore = 0;
    std::string_view lineText;
};

PlaceInText PlaceOf(std::string_view text, std::size_t at) {
    at = std::min(at, text.size());
    // `at` may be the LF of an empty record's line itself: that line starts
    // after the LF before it.
    const std::size_t lastLineEnd = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
    const std::size_t lineStart = lastLineEnd == std::string_view::npos ? 0 : lastLineEnd + 1;
    std::size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    PlaceInText place;
    place.line += static_cast<long>(
        std::count(text.begin(), text.begin() + static_cast<long>(lineStart), '\n'));
    place.commasBefore = static_cast<long>(std::count(text.begin() + static_cast<long>(lineStart),
                                                      text.begin() + static_cast<long>(at), ','));
    place.lineText = text.substr(lineStart, lineEnd - lineStart);
    if (place.lineText.ends_with('\r')) place.lineText.remove_suffix(1);
    return place;
}

// The leading lines that are blank or begin with "*", after blanks:
//  *******************************************************************************
//  **                                                                           **
//  **                              MOPAC v22.0.6                                **
std::string_view BannerOf(std::string_view text) {
    std::size_t end = 0;
    while (end < text.size()) {
        std::size_t lineEnd = text.find('\n', end);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        const std::string_view line = text.substr(end, lineEnd - end);
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string_view::npos && line[first] != '*') break;
        end = std::min(lineEnd + 1, text.size());
    }
    return text.substr(0, end);
}

}  // namespace

std::vector<std::string> FolderNames::DifferingInCaseFrom(const std::string& name) {
    if (!listed_) {
        listed_ = true;
        std::error_code error;
        for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end;
             it.increment(error)) {
            std::string entry = it->path().filename().string();
            byFoldedName_.emplace(Folded(entry), std::move(entry));
        }
    }
    std::vector<std::string> names;
    const auto [first, last] = byFoldedName_.equal_range(Folded(name));
    for (auto it = first; it != last; ++it)
        if (it->second != name) names.push_back(it->second);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> UnopenedOutputLines(const std::filesystem::path& path,
                                             const FileError& error, FolderNames& names) {
    const std::string fileName = path.filename().string();
    // A link that leads nowhere answers as a missing file does, but it is in
    // the folder: the system's reason tells it.
    if (error.number != ENOENT || WhatTheNameHolds(path).kind != NameHolds::Kind::kNothing)
        return {"     Its output " + fileName + " cannot be opened: " + error.Reason() + "."};
    std::vector<std::string> others = names.DifferingInCaseFrom(fileName);
    if (others.empty()) return {"     Its output " + fileName + " is not in the folder."};
    // "A.out B.out and C.out": a report line holds no comma, which the
    // results list would read as the end of a line.
    std::string listed;
    for (std::size_t k = 0; k < others.size() && k < kMostNamesDifferingInCase; ++k) {
        if (k > 0) listed += k + 1 == others.size() ? " and " : " ";
        listed += ShownAsWritten(others[k]);
    }
    if (others.size() > kMostNamesDifferingInCase) listed += " and others";
    return {"     Its output " + fileName + " is not in the folder; " + listed +
            (others.size() == 1 ? " there differs" : " there differ") +
            " from that name in the case of letters only."};
}

std::vector<std::string> NoEndMarkerLines(const std::string& fileName) {
    return {"     Its output " + fileName + " ends without its " + std::string(kMopacDoneMarker) +
                " line:",
            "     its MOPAC analysis did not run to its end; repeat it."};
}

std::vector<std::string> LayoutFaultLines(const std::string& fileName, std::string_view text,
                                          std::size_t at, bool endsBefore) {
    std::vector<std::string> lines{"     Its output " + fileName +
                                   " is not in the MOPAC output layout that TALMIRO reads:"};
    const PlaceInText place = PlaceOf(text, at);
    const std::string line = std::to_string(place.line);
    if (endsBefore) {
        lines.push_back("     it ends with " + std::string(kMopacDoneMarker) + " on its line " +
                        line + " before any method line such as \"PM6 CALCULATION RESULTS\".");
    } else {
        const std::string where = place.commasBefore == 0 ? "its line " + line
                                                          : "its line " + line + " after comma " +
                                                                std::to_string(place.commasBefore);
        lines.push_back("     " + where +
                        " is not a method line such as \"PM6 CALCULATION RESULTS\":");
        lines.push_back("     \"" + ShownAsWritten(place.lineText) + "\"");
    }
    if (const std::string version = MopacVersionNamed(text); !version.empty())
        lines.push_back("     The output was written by " + version + ".");
    return lines;
}

std::vector<std::string> LayoutAdviceLines() {
    return {
        "     TALMIRO reads the method line as the 15th line of an output; a comma ends a line "
        "there as a line end does.",
        "     See \"Which MOPAC outputs\" in the README of TALMIRO."};
}

std::string MopacVersionNamed(std::string_view text) {
    constexpr std::string_view kProgram = "MOPAC";
    constexpr std::size_t kLongestVersion = 24;
    const std::string_view banner = BannerOf(text);
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    auto isVersionCharacter = [&](char c) {
        return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
               c == '-' || c == '_';
    };
    for (std::size_t at = banner.find(kProgram); at != std::string_view::npos;
         at = banner.find(kProgram, at + 1)) {
        // "MOPAC", then " ", "v" or "V", each if there, then the version.
        std::size_t p = at + kProgram.size();
        if (p < banner.size() && banner[p] == ' ') ++p;
        if (p < banner.size() && (banner[p] == 'v' || banner[p] == 'V')) ++p;
        // "MOPAC  -  SEMI-EMPIRICAL ..." names no version.
        if (p >= banner.size() || !isDigit(banner[p])) continue;
        // Only the letters, digits and marks of a version are taken, so a
        // hostile output puts nothing else into the report.
        const std::size_t start = p;
        while (p < banner.size() && p - start < kLongestVersion && isVersionCharacter(banner[p]))
            ++p;
        return std::string(banner.substr(at, p - at));
    }
    return {};
}

}  // namespace talmiro
