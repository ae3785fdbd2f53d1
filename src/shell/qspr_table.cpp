#include "shell/qspr_table.h"

#include <cstdio>

#include "common/input_items.h"
#include "common/number_rules.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "shell/run_parameters.h"

namespace talmiro {

LineClass ClassOfLine(std::string_view line) {
    if (line.empty()) return LineClass::Calibration;
    if (line.back() == '?') return LineClass::Prediction;
    if (line.back() == '*') return LineClass::Unchecked;
    return LineClass::Calibration;
}

namespace {
bool IsSeparator(char c) {
    return c == ' ' || c == '\t';
}
}  // namespace

std::vector<std::string> SplitTokens(std::string_view line, std::size_t maxTokens) {
    std::vector<std::string> tokens;
    std::size_t p = 0;
    while (p < line.size() && tokens.size() < maxTokens) {
        while (p < line.size() && IsSeparator(line[p])) ++p;
        if (p == line.size()) break;
        std::size_t start = p;
        while (p < line.size() && !IsSeparator(line[p])) ++p;
        tokens.emplace_back(line.substr(start, p - start));
    }
    return tokens;
}

std::string MoleculeNameOf(std::string_view line) {
    if (line.empty()) return {};
    std::size_t end = 1;
    while (end < line.size() && !IsSeparator(line[end])) ++end;
    return std::string(line.substr(0, end));
}

std::vector<std::string> ReportHeaderLines(const Run& run) {
    LocalDateTime now = run.Now();
    char date[32];
    char time[32];
    std::snprintf(date, sizeof date, "%02d-%02d-%04d", now.month, now.day, now.year);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", now.hour, now.minute, now.second);
    return {"", "     Program ZUDOVOZu",     "     file: " + run.TableFileName,
            "", std::string("     ") + date, std::string("     ") + time};
}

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

bool ReadAndCountTable(Run& run) {
    std::vector<std::string> items;
    std::string refusal;
    if (!ReadAllItems(run.PathOf(run.TableFileName), items)) {
        refusal = "the file cannot be read.";
    } else {
        std::erase_if(items, [](const std::string& item) { return item.empty(); });
        refusal = QsprTableRefusal(items);
    }
    if (!refusal.empty()) {
        AppendAttentionBlock(run,
                             {"     The QSPR table " + run.TableFileName + " cannot be analyzed:",
                              "     " + refusal});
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
    CreateReport(run, ReportHeaderLines(run));
    bool accepted = false;
    RunGuarded(run, [&] { accepted = ReadAndCountTable(run); });
    return accepted;
}

}  // namespace talmiro
