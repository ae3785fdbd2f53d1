#include "shell/qspr_table.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "common/input_items.h"
#include "common/mopac_records.h"
#include "common/number_rules.h"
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

// The name as the report can show it: each control character as "?".
std::string VisibleName(std::string name) {
    for (char& c : name)
        if (IsControlCharacter(c)) c = '?';
    return name;
}

}  // namespace

std::string QsprTableRefusal(const std::vector<std::string>& items) {
    if (items.empty()) return "the file holds no line.";
    const std::size_t moleculeLines = items.size() - 1;
    if (moleculeLines == 0) return "it holds no molecule line after its header line.";
    if (moleculeLines > static_cast<std::size_t>(kMaxMoleculeLines))
        return "it holds more than 3000 molecule lines.";

    long calibration = 0;
    bool predictionSeen = false;
    for (std::size_t k = 1; k < items.size(); ++k) {
        const std::string& line = items[k];
        std::vector<std::string> tokens = SplitTokens(line);
        if (tokens.size() < 2)
            return "the molecule line \"" + line + "\" has no property or ? after the name.";
        const std::string name = MoleculeNameOf(line);
        if (name.find('/') != std::string::npos)
            return "the molecule name " + name + " contains /, which no file name may hold.";
        // A NUL would end the file name early (and open another file), and
        // no other control character belongs in a file name either.
        const auto control = std::find_if(name.begin(), name.end(), IsControlCharacter);
        if (control != name.end())
            return "the molecule name " + VisibleName(name) +
                   " contains a control character (code " +
                   std::to_string(static_cast<unsigned char>(*control)) +
                   "), which no file name may hold.";
        if (IsPredictionLine(line)) {
            predictionSeen = true;
            continue;
        }
        if (predictionSeen)
            return "the molecule lines ending with ? must follow all the other molecule lines.";
        double value;
        if (!ParseStrictNumber(tokens[1], value))
            return "the property of the molecule " + name + " is not a number: " + tokens[1] + ".";
        ++calibration;
    }
    if (calibration < 2)
        return "it needs at least two molecules with a measured property; it has " +
               std::to_string(calibration) + ".";
    return {};
}

namespace {

// The table's non-empty items, header first; false when it cannot be read.
bool ReadTableItems(Run& run, std::vector<std::string>& items) {
    if (!ReadAllItems(run.PathOf(run.TableFileName), items, run.Files())) return false;
    std::erase_if(items, [](const std::string& item) { return item.empty(); });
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

bool AnalyzeAndCountTable(Run& run, bool readable, const std::vector<std::string>& items) {
    const std::string refusal = readable ? QsprTableRefusal(items) : "the file cannot be read.";
    if (!refusal.empty()) {
        // Refused either way; a block the report cannot take is said in the
        // results window.
        static_cast<void>(AppendAttentionBlock(
            run, {"     The QSPR table " + run.TableFileName + " cannot be analyzed:",
                  "     " + refusal}));
        return false;
    }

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
    std::vector<std::string> items;
    bool readable = false;
    // A fault while the table is read is told once the report can take it.
    std::exception_ptr fault;
    try {
        readable = ReadTableItems(run, items);
        NoteNamedOutputs(run, items);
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
        accepted = AnalyzeAndCountTable(run, readable, items);
    });
    return accepted;
}

}  // namespace talmiro
