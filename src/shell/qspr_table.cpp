#include "shell/qspr_table.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "common/input_items.h"
#include "common/mopac_records.h"
#include "common/number_rules.h"
#include "common/regular_file.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "shell/run_parameters.h"

namespace talmiro {

std::vector<std::string> SplitTokens(std::string_view line, std::size_t maxTokens) {
    std::vector<std::string> tokens;
    std::size_t p = 0;
    while (p < line.size() && tokens.size() < maxTokens) {
        while (p < line.size() && IsTableSeparator(line[p])) ++p;
        if (p == line.size()) break;
        std::size_t start = p;
        while (p < line.size() && !IsTableSeparator(line[p])) ++p;
        tokens.emplace_back(line.substr(start, p - start));
    }
    return tokens;
}

std::vector<std::string> ReportHeaderLines(const Run& run) {
    LocalDateTime now = run.Now();
    char date[32];
    char time[32];
    std::snprintf(date, sizeof date, "%02d-%02d-%04d", now.month, now.day, now.year);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", now.hour, now.minute, now.second);
    return {"", "     Program TALMIRO",      "     file: " + run.TableFileName,
            "", std::string("     ") + date, std::string("     ") + time};
}

namespace {

bool IsControlCharacter(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code < 0x20 || code == 0x7F;
}

// A table line or name as the report can show it: as written, but for a
// control character other than TAB (which no name holds), shown as "?".
std::string WithControlsAsQuestionMarks(std::string line) {
    for (char& c : line)
        if (c != '\t' && IsControlCharacter(c)) c = '?';
    return line;
}

// A refusal of one line: what is wrong with it, the line as written, and,
// when it holds a comma, how the comma was read, since the comma is most
// likely why the line reads wrong (a name such as 2,4-dimethylpentane, a
// decimal comma, a table of comma-separated values).
std::vector<std::string> LineRefusal(const QsprTableText& table, std::size_t item,
                                     const std::string& what) {
    const long line = table.itemLines[item];
    const std::string& written = table.lines[static_cast<std::size_t>(line - 1)];
    std::vector<std::string> lines{"     " + what,
                                   "     \"" + WithControlsAsQuestionMarks(written) + "\""};
    if (written.find(',') != std::string::npos)
        lines.insert(lines.end(), {"     A comma ends a name or a value as the end of a line does.",
                                   "     Write names with another character in place of a comma "
                                   "(2_4-Dimethylpentane) and name their outputs so;",
                                   "     write decimals with a point (-0.82)."});
    return lines;
}

// "on line N", N the table line the item stands on.
std::string OnLineOfItem(const QsprTableText& table, std::size_t item) {
    return "on line " + std::to_string(table.itemLines[item]);
}

}  // namespace

QsprTableText QsprTableOfText(std::string text) {
    QsprTableText table;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        table.lines.emplace_back(line);
        start = end + 1;
    }
    ItemReader reader;
    reader.OpenText(std::move(text));
    long line = 1;
    std::size_t counted = 0;  // the LFs before this offset are counted in line
    const std::string_view all = reader.Text();
    while (!reader.AtEnd()) {
        const std::string_view item = reader.Next();
        if (item.empty()) continue;
        const std::size_t start = reader.LastItemStart();
        line += static_cast<long>(std::count(all.begin() + static_cast<long>(counted),
                                             all.begin() + static_cast<long>(start), '\n'));
        counted = start;
        table.items.emplace_back(item);
        table.itemLines.push_back(line);
    }
    return table;
}

std::vector<std::string> QsprTableRefusal(const QsprTableText& table) {
    const std::vector<std::string>& items = table.items;
    const auto oneLineRefusal = [](const std::string& reason) {
        return std::vector<std::string>{"     " + reason};
    };
    if (items.empty()) return oneLineRefusal("the file holds no line.");
    const std::size_t moleculeLines = items.size() - 1;
    if (moleculeLines == 0)
        return oneLineRefusal("it holds no molecule line after its header line.");
    if (moleculeLines > static_cast<std::size_t>(kMaxMoleculeLines))
        return oneLineRefusal("it holds more than 3000 molecule lines.");

    long calibration = 0;
    bool predictionSeen = false;
    for (std::size_t k = 1; k < items.size(); ++k) {
        const std::string& line = items[k];
        std::vector<std::string> tokens = SplitTokens(line);
        if (tokens.size() < 2)
            return LineRefusal(table, k,
                               "line " + std::to_string(table.itemLines[k]) +
                                   " has no property or ? after the molecule name:");
        const std::string name = MoleculeNameOf(line);
        if (name.find('/') != std::string::npos)
            return LineRefusal(table, k,
                               "the molecule name " + name + " " + OnLineOfItem(table, k) +
                                   " contains /, which no file name may hold:");
        // A NUL would end the file name early (and open another file), and
        // no other control character belongs in a file name either.
        const auto control = std::find_if(name.begin(), name.end(), IsControlCharacter);
        if (control != name.end())
            return LineRefusal(table, k,
                               "the molecule name " + WithControlsAsQuestionMarks(name) + " " +
                                   OnLineOfItem(table, k) + " contains a control character (code " +
                                   std::to_string(static_cast<unsigned char>(*control)) +
                                   "), which no file name may hold:");
        if (IsPredictionLine(line)) {
            predictionSeen = true;
            continue;
        }
        if (predictionSeen)
            return LineRefusal(table, k,
                               "the molecule lines ending with ? must follow all the other "
                               "molecule lines; line " +
                                   std::to_string(table.itemLines[k]) + " comes after one:");
        double value;
        if (!ParseStrictNumber(tokens[1], value))
            return LineRefusal(table, k,
                               "the property of the molecule " + name + " " +
                                   OnLineOfItem(table, k) + " is not a number:");
        ++calibration;
    }
    if (calibration < 2)
        return oneLineRefusal("it needs at least two molecules with a measured property; it has " +
                              std::to_string(calibration) + ".");
    return {};
}

namespace {

// The table, read as every input file is; false when it cannot be read.
bool ReadTable(Run& run, QsprTableText& table) {
    std::string text;
    if (!ReadRegularFile(run.PathOf(run.TableFileName), text, run.Files())) return false;
    table = QsprTableOfText(std::move(text));
    return true;
}

// Every output the table names is one of the run's inputs before the report
// is made: an output kept under the report's name (and read through a link
// at its own) would otherwise be replaced by the report.  Looked at by
// name, never opened; a name that holds nothing is passed over, and so is
// one with a NUL, which the system would read cut short there (the table is
// refused for it).
void NoteNamedOutputs(Run& run, const std::vector<std::string>& items) {
    for (std::size_t k = 1; k < items.size(); ++k) {
        const std::string name = MoleculeNameOf(items[k]);
        if (name.find('\0') == std::string::npos)
            run.Inputs.NoteFileAt(run.PathOf(MopacOutputFileName(name)));
    }
}

// The first line is the header by rule, whatever it holds.  A table written
// without one would lose its first molecule without a word: say so when
// the header reads as a molecule line whose output is in the folder.
void NoteHeaderThatReadsAsAMolecule(Run& run, const QsprTableText& table) {
    const std::vector<std::string> tokens = SplitTokens(table.items.front());
    if (tokens.size() < 2) return;
    double value;
    if (tokens[1] != "?" && !ParseStrictNumber(tokens[1], value)) return;
    const std::string& name = tokens[0];
    if (std::any_of(name.begin(), name.end(), IsControlCharacter) ||
        name.find('/') != std::string::npos ||
        !RegularFileAt(run.PathOf(MopacOutputFileName(name))))
        return;
    // Said either way: a note the report cannot take is kept with its
    // unwritten lines, which the results window lists.
    const std::string& header = table.lines[static_cast<std::size_t>(table.itemLines[0] - 1)];
    static_cast<void>(AppendToReport(
        run, {"", "ATTENTION!", "     The first line of the table is taken as its header line:",
              "     \"" + WithControlsAsQuestionMarks(header) + "\"",
              "     so the molecule " + name +
                  " is not in this run; to analyze it put a header line first."}));
}

bool AnalyzeAndCountTable(Run& run, bool readable, const QsprTableText& table) {
    const std::vector<std::string> refusal =
        readable ? QsprTableRefusal(table)
                 : std::vector<std::string>{"     the file cannot be read."};
    if (!refusal.empty()) {
        std::vector<std::string> lines{"     The QSPR table " + run.TableFileName +
                                       " cannot be analyzed:"};
        lines.insert(lines.end(), refusal.begin(), refusal.end());
        // Refused either way; a block the report cannot take is said in the
        // results window.
        static_cast<void>(AppendAttentionBlock(run, lines));
        return false;
    }
    NoteHeaderThatReadsAsAMolecule(run, table);

    const std::vector<std::string>& items = table.items;
    run.TableLines.Dimension(kMaxMoleculeLines);
    for (std::size_t k = 0; k < items.size(); ++k) run.TableLines(static_cast<long>(k)) = items[k];
    run.TableLineCount = static_cast<long>(items.size()) - 1;

    long n = 0, m = 0;
    for (long k = 1; k <= run.TableLineCount; ++k) {
        if (IsPredictionLine(items[static_cast<std::size_t>(k)]))
            ++m;
        else
            ++n;
    }
    run.CalibrationCount = n;
    run.PredictionCount = m;
    SetRunParameters(run);
    return true;
}

}  // namespace

bool StartRun(Run& run) {
    // The report must not take the place of any file the run reads: the
    // table, "descript.txt" and the outputs the table names are known as
    // inputs before it is made.  The table is read first for the outputs'
    // names; what it holds is judged once the report can say so.
    run.Inputs.Clear();
    run.Inputs.NoteFileAt(run.PathOf(run.TableFileName));
    run.Inputs.NoteFileAt(run.PathOf(kDescriptorNamesFile));
    QsprTableText table;
    bool readable = false;
    // A fault while the table is read is told once the report can take it.
    std::exception_ptr fault;
    try {
        readable = ReadTable(run, table);
        NoteNamedOutputs(run, table.items);
    } catch (...) {
        fault = std::current_exception();
    }
    // Without a report nothing the run finds could be kept: the results
    // window names the folder and the reason instead.
    if (!CreateReport(run, ReportHeaderLines(run))) {
        run.ReportWriteFailure += " Nothing was computed.";
        return false;
    }
    bool accepted = false;
    RunGuarded(run, [&] {
        if (fault) std::rethrow_exception(fault);
        accepted = AnalyzeAndCountTable(run, readable, table);
    });
    return accepted;
}

}  // namespace talmiro
