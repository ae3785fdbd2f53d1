#include "derived/molar_refractivities.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "common/descriptor_columns.h"
#include "common/descriptor_files.h"
#include "common/input_items.h"
#include "common/number_rules.h"
#include "common/pair_screening.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "common/shown_text.h"
#include "common/utf8_text.h"

namespace talmiro {

namespace {

// The table as the user types it: a header naming the columns, then one
// line per molecule of the QSPR table, in its order, matched by position:
//
//   Cases    mr01   mr02   mr03
//   ethanol  5.65   4.21   1.07
//   propanol 12.34  -1.5   6.0
//
// A column name is "mr" and two characters (its label); every value is one
// token, separated by TABs or blanks, after the line's name.
constexpr const char* kSuffix = "mor.des";
constexpr const char* kSavedMessage =
    "The program saved the values of sums and products of the molar refractivities.";

// The file's lines, split at LF with a CR before it dropped; a line end at
// the end of the file starts no further line.  False when it cannot be read
// or is no regular file: then it counts as a table that is not there.
bool ReadLines(const std::filesystem::path& path, std::vector<std::string>& lines,
               const FileRules& rules) {
    std::string content;
    // Read and then rewritten by rule, the one file a run both reads and
    // writes: not noted among the inputs that no write may touch.
    if (!ReadRegularFile(path, content, rules, FileAccess::Read)) return false;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return true;
}

// The names of the header: the four characters at every place where "mr"
// starts with two more characters after it.  A label of a character of more
// than one byte is taken whole, so the rewritten file stays valid UTF-8.
std::vector<std::string> ColumnNames(std::string_view header) {
    constexpr std::size_t kNameCharacters = 4;
    std::vector<std::string> names;
    for (std::size_t i = 0; i + kNameCharacters <= header.size(); ++i) {
        if (header[i] != 'm' || header[i + 1] != 'r') continue;
        std::string name = LeadingCharacters(header.substr(i), kNameCharacters);
        if (CharacterCount(name) == kNameCharacters) names.push_back(std::move(name));
    }
    return names;
}

std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

void LeftUnchangedNote(Run& run, const std::string& fileName, const std::string& reason) {
    // A failed append is kept in ReportWriteFailure and shown once.
    static_cast<void>(
        AppendToReport(run, {"", "     The program left " + fileName + " unchanged: " + reason}));
}

// A line's name: its first token, as the user typed it ("" for a line
// without one).
std::string_view LineName(std::string_view line) {
    const std::vector<std::string_view> tokens = Tokens(line);
    return tokens.empty() ? std::string_view() : tokens.front();
}

// The lines go to the molecules by their places, never by their names, and
// the rewrite gives each line the table's name: a file in another order
// would give each molecule another's values, and the rewrite would hide it.
// So the report names each of the first `molecules` lines (the first
// kMostLinesNamed such, the others counted) whose name is not the table's
// molecule at its place, both names compared as the descriptor files cut
// them (CutCell), so that a file a run rewrote, whose names are cut,
// matches its table.
void NoteLinesOfOtherMolecules(Run& run, const std::string& fileName,
                               const std::vector<std::string>& lines, long molecules) {
    constexpr long kMostLinesNamed = 50;
    std::vector<std::string> note;
    long others = 0;
    for (long r = 1; r <= molecules; ++r) {
        const std::string_view typed = LineName(lines[static_cast<std::size_t>(r)]);
        const std::string table = run.DescriptorTable(r, kMoleculeNameColumn).Text();
        if (CutCell(typed) == CutCell(table)) continue;
        if (++others > kMostLinesNamed) continue;
        note.push_back("     line " + std::to_string(r + 1) + " names \"" + ShownAsWritten(typed) +
                       "\" where the table has \"" + table + "\"");
    }
    if (others == 0) return;
    note.insert(note.begin(),
                {"",
                 "     The lines of " + fileName +
                     " go to the molecules by their places and never by their names;",
                 "     these lines name another molecule than the QSPR table has at their place:"});
    if (others > kMostLinesNamed)
        note.push_back("     and " + std::to_string(others - kMostLinesNamed) +
                       (others - kMostLinesNamed == 1 ? " more line." : " more lines."));
    // A failed append is kept in ReportWriteFailure and shown once.
    static_cast<void>(AppendToReport(run, note));
}

// The derived columns' name: "mr(01+02)" for the labels 01 and 02.
std::string DerivedName(const std::string& a, const std::string& b, char sign) {
    return "mr(" + a.substr(2) + sign + b.substr(2) + ")";
}

}  // namespace

void ExtendMolarRefractivities(Run& run) {
    const std::string fileName = DesFileName(run, kSuffix);
    std::vector<std::string> lines;
    if (!ReadLines(run.PathOf(fileName), lines, run.Files()) || lines.empty()) return;

    const std::vector<std::string> names = ColumnNames(lines[0]);
    const long n = static_cast<long>(names.size());  // MolarRefractivityColumnCount
    if (n == 0) return;
    // Every derived name starts "mr(": read again, such a table would give
    // its derived columns as columns of their own.
    if (lines[0].find("mr(") != std::string::npos) {
        LeftUnchangedNote(run, fileName, "it already holds the sums and products of its columns.");
        return;
    }
    if (n > kMaxMolarRefractivityColumns) {
        LeftUnchangedNote(run, fileName,
                          "it names " + std::to_string(n) +
                              " columns and a table may hold the sums and products of " +
                              std::to_string(kMaxMolarRefractivityColumns) + " at most.");
        return;
    }
    const long molecules = run.CalibrationCount + run.PredictionCount;
    const long given = static_cast<long>(lines.size()) - 1;
    // A short file may hold other molecules' lines too, which a file made
    // complete would still give to the wrong molecules: both are said.
    NoteLinesOfOtherMolecules(run, fileName, lines, std::min(given, molecules));
    if (given < molecules) {
        LeftUnchangedNote(run, fileName,
                          "it has " + std::to_string(given) +
                              (given == 1 ? " molecule line" : " molecule lines") +
                              " but the QSPR table has " + std::to_string(molecules) +
                              " molecules.");
        return;
    }

    // values[(r - 1) * n + j]: column j + 1 of molecule r; a missing value
    // is 0.
    std::vector<double> values(static_cast<std::size_t>(molecules * n), 0.0);
    for (long r = 1; r <= molecules; ++r) {
        const std::vector<std::string_view> tokens = Tokens(lines[static_cast<std::size_t>(r)]);
        for (long j = 0; j < n && j + 1 < static_cast<long>(tokens.size()); ++j) {
            const std::string_view token = tokens[static_cast<std::size_t>(j + 1)];
            double value = 0.0;
            if (!ParseStrictNumber(token, value)) {
                LeftUnchangedNote(run, fileName,
                                  "\"" + std::string(token) + "\" on line " +
                                      std::to_string(r + 1) + " is not a number.");
                return;
            }
            values[static_cast<std::size_t>((r - 1) * n + j)] = value;
        }
    }

    Table2<Cell>& combined = run.CombinedTable;
    ResetCombinedTable(run, combined, run.DescriptorTable);
    for (long j = 1; j <= n; ++j) {
        combined(kColumnNameRow, j) = names[static_cast<std::size_t>(j - 1)];
        for (long r = 1; r <= molecules; ++r)
            combined(r, j) = values[static_cast<std::size_t>((r - 1) * n + j - 1)];
    }
    // The sums of every pair a < b, then their products, in the same order.
    long k = n;
    for (const char sign : {'+', '*'}) {
        for (long a = 1; a < n; ++a) {
            for (long b = a + 1; b <= n; ++b) {
                ++k;
                combined(kColumnNameRow, k) =
                    DerivedName(names[static_cast<std::size_t>(a - 1)],
                                names[static_cast<std::size_t>(b - 1)], sign);
                for (long r = 1; r <= molecules; ++r) {
                    const double va = values[static_cast<std::size_t>((r - 1) * n + a - 1)];
                    const double vb = values[static_cast<std::size_t>((r - 1) * n + b - 1)];
                    const double v = sign == '+' ? va + vb : va * vb;
                    // A value beyond the double range cannot be computed.
                    combined(r, k) = std::isfinite(v) ? Cell(v) : Cell();
                }
            }
        }
    }

    SaveDesTableWithNote(
        run, {kSuffix, DesColumns::All(n * n), DesRounding::kRound4ZeroReplacement, true}, combined,
        {kSavedMessage});
    ClearCombinedColumns(combined, n * n);
}

}  // namespace talmiro
