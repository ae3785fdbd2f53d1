#include "common/report_file.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <new>
#include <string_view>
#include <system_error>
#include <utility>

#include "common/input_items.h"
#include "common/run_state.h"
#include "common/text_files.h"
#include "disk/appended_file.h"
#include "disk/regular_file.h"

namespace talmiro {

namespace fs = std::filesystem;

namespace {

void KeepFirstFailure(Run& run, const FileError& error) {
    if (!run.ReportWriteFailure.empty()) return;
    std::error_code ignored;
    const fs::path folder = fs::absolute(run.Directory, ignored);
    run.ReportWriteFailure = std::string("The report ") + kReportFileName +
                             " could not be written in the folder " + folder.string() + ": " +
                             error.Reason() + ".";
}

// Keeps the lines of a block that could not be written, in run order, up to
// the bound; every line after the first one beyond it is only counted.
void KeepUnwrittenLines(UnwrittenReportLines& kept, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (kept.droppedLines == 0 && line.size() <= kept.kMaxBytes - kept.bytes) {
            kept.lines.push_back(line);
            kept.bytes += line.size();
        } else {
            ++kept.droppedLines;
        }
    }
}

// Makes the run's report anew: a fresh file in the working folder, holding
// text, that takes the report's name whole (a link there is replaced, and
// what it led to is never written), kept open for the blocks to come.  It
// goes to disk when Quit saves it.
bool MakeReport(Run& run, std::string_view text, FileError& error) {
    AppendedFile made =
        AppendedFile::MakeAnew(run.PathOf(kReportFileName), text, run.Files(), error);
    if (!made.IsOpen()) return false;
    run.ReportFile = std::move(made);
    return true;
}

// Appends a block on the run's own report, the file it made, whatever its
// name holds by now: another file that took the name (a second run's
// report, an editor's copy) is none of this run's, and a name emptied
// meanwhile gets no report made anew, which would hold this run's later
// blocks alone.  A run that has no report yet (its steps run without the
// table window's start) gets it made by its first block.
bool AppendBlock(Run& run, std::string_view text, FileError& error) {
    if (!run.ReportFile.IsOpen()) return MakeReport(run, text, error);
    if (run.ReportFile.Append(text)) return true;
    error = run.ReportFile.Error();
    return false;
}

// Writes the lines as one block, whole or not at all (a block that fails is
// cut back out, so a later block never continues a torn line).  Once a
// block is held back, every later one is held behind it without trying the
// file: a later block that found room would otherwise stand in the file
// before an earlier one, and a report that ends with the closing remark
// would look complete while blocks before it are only in memory.  The file
// thus always ends where the run's writing stopped.
bool WriteLines(Run& run, bool newReport, const std::vector<std::string>& lines) {
    if (!run.UnwrittenReport.Empty()) {
        KeepUnwrittenLines(run.UnwrittenReport, lines);
        return false;
    }
    FileError error;
    const std::string text = CrLfText(lines);
    if (newReport ? MakeReport(run, text, error) : AppendBlock(run, text, error)) return true;
    KeepFirstFailure(run, error);
    KeepUnwrittenLines(run.UnwrittenReport, lines);
    return false;
}

// The unwritten lines as the results window shows them and Quit writes
// them: under a heading, with the count of the lines not kept.
std::vector<std::string> UnwrittenBlock(const UnwrittenReportLines& kept) {
    std::vector<std::string> block = {
        "", "     These lines could not be written to the report during the run:"};
    block.insert(block.end(), kept.lines.begin(), kept.lines.end());
    if (kept.droppedLines > 0)
        block.push_back("     " + std::to_string(kept.droppedLines) +
                        (kept.droppedLines == 1
                             ? " more line could not be written and was not kept."
                             : " more lines could not be written and were not kept."));
    return block;
}

}  // namespace

bool ReportNeverWritten(const Run& run) {
    return !run.ReportFile.IsOpen() && !run.UnwrittenReport.Empty();
}

bool CreateReport(Run& run, const std::vector<std::string>& lines) {
    // A new report begins the run's story anew: what an earlier report
    // could not take belongs to that report, which this one overwrites.
    run.ReportWriteFailure.clear();
    run.UnwrittenReport = {};
    run.HeldReport.clear();
    run.ToldSaveFaults.clear();
    run.ReportFile = AppendedFile();
    return WriteLines(run, true, lines);
}

bool AppendToReport(Run& run, const std::vector<std::string>& lines) {
    WriteReportBlocksReady(run);
    if (run.HeldReport.empty()) return WriteLines(run, false, lines);
    run.HeldReport.push_back({{}, [lines] { return lines; }});
    return true;
}

void AppendToReportOnceSaved(Run& run, std::vector<Ticket> awaited,
                             std::function<std::vector<std::string>()> lines) {
    run.HeldReport.push_back({std::move(awaited), std::move(lines)});
    WriteReportBlocksReady(run);
}

namespace {

// An attention block's lines: its heading, then the message lines.
std::vector<std::string> AttentionLines(const std::vector<std::string>& messageLines) {
    std::vector<std::string> lines = {"", "     A T T E N T I O N !", ""};
    lines.insert(lines.end(), messageLines.begin(), messageLines.end());
    return lines;
}

// The internal-error block, whatever the fault: the one RunGuarded writes
// and the one a save's fault gets in its note's place.
std::vector<std::string> InternalErrorLines(const std::string& reason) {
    return AttentionLines({"     Internal error: " + reason,
                           "     The run was stopped. Please report this fault with the report "
                           "and the input files."});
}

bool Told(const Run& run, const std::exception_ptr& fault) {
    return std::find(run.ToldSaveFaults.begin(), run.ToldSaveFaults.end(), fault) !=
           run.ToldSaveFaults.end();
}

}  // namespace

std::string InternalErrorReason(const std::exception_ptr& fault) {
    try {
        std::rethrow_exception(fault);
    } catch (const std::bad_alloc&) {
        return "the computer ran out of memory.";
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "a fault of an unknown kind.";
    }
}

void WriteReportBlocksReady(Run& run) {
    while (!run.HeldReport.empty()) {
        const std::vector<Ticket>& awaited = run.HeldReport.front().awaited;
        if (!std::all_of(awaited.begin(), awaited.end(),
                         [](const Ticket& save) { return !save || save->Ended(); }))
            return;
        const auto faulted = std::find_if(awaited.begin(), awaited.end(),
                                          [](const Ticket& save) { return save && save->Fault(); });
        const std::exception_ptr fault = faulted != awaited.end() ? (*faulted)->Fault() : nullptr;
        // Every note that awaits one save holds that save's ticket, and so
        // its fault: a note that awaits a fault already told says nothing of
        // it again.
        if (fault && Told(run, fault)) {
            run.HeldReport.pop_front();
            continue;
        }
        // Inside the block of another fault, this one waits, held, for the
        // next writing: its block then follows that one, as the run met them.
        if (fault && run.WritingInternalError) return;
        // Taken out before its lines are made: they are its alone.
        const HeldReportBlock block = std::move(run.HeldReport.front());
        run.HeldReport.pop_front();
        if (fault) {
            run.ToldSaveFaults.push_back(fault);
            // A failed append is kept in ReportWriteFailure and shown once.
            static_cast<void>(
                WriteLines(run, false, InternalErrorLines(InternalErrorReason(fault))));
            throw RunStoppedByFault{};
        }
        const std::vector<std::string> lines = block.lines();
        if (!lines.empty()) static_cast<void>(WriteLines(run, false, lines));
    }
}

void FinishSaving(Run& run) {
    run.Saves.WaitForAll(run.Monotonic, [&run] { run.HandOverToWindow(); });
    WriteReportBlocksReady(run);
}

bool ReadOwnReport(Run& run, std::string& text) {
    text.clear();
    return run.ReportFile.IsOpen() && run.ReportFile.ReadFromStart(text);
}

bool ReadReportItems(Run& run, std::vector<std::string>& items) {
    items.clear();
    std::string text;
    const bool read = ReadOwnReport(run, text);
    if (read) items = ItemsOfText(std::move(text));
    if (!run.UnwrittenReport.Empty()) {
        const std::vector<std::string> unwritten =
            ItemsOfLines(UnwrittenBlock(run.UnwrittenReport));
        items.insert(items.end(), unwritten.begin(), unwritten.end());
    }
    return read;
}

bool WriteUnwrittenReportLines(Run& run) {
    if (run.UnwrittenReport.Empty()) return true;
    const std::string text = CrLfText(UnwrittenBlock(run.UnwrittenReport));
    if (ReportNeverWritten(run)) {
        // The lines are all the run wrote, header first: they make the
        // report now, as the list shows them.
        FileError ignored;
        if (!MakeReport(run, text, ignored)) return false;
    } else if (!run.ReportFile.Append(text)) {
        return false;
    }
    run.UnwrittenReport = {};
    return true;
}

bool AppendAttentionBlock(Run& run, const std::vector<std::string>& messageLines) {
    return AppendToReport(run, AttentionLines(messageLines));
}

std::string RegardingLine(const std::string& moleculeName) {
    return "     Regarding " + moleculeName + " molecule ...";
}

std::vector<std::string> TooLargeMoleculeMessage(const std::string& moleculeName) {
    return {"     Analyzing " + moleculeName + " molecule ...",
            "     Too large molecule for TALMIRO program.",
            "     You must remove this molecule out of database."};
}

bool RunGuarded(Run& run, const std::function<void()>& step) {
    std::exception_ptr fault;
    try {
        step();
        return true;
    } catch (const RunStoppedByFault&) {
        return false;
    } catch (...) {
        fault = std::current_exception();
    }
    // A report that cannot take the block is said in the results window.
    struct Writing {
        Run& run;
        explicit Writing(Run& r) : run(r) { run.WritingInternalError = true; }
        ~Writing() { run.WritingInternalError = false; }
    } writing(run);
    static_cast<void>(AppendToReport(run, InternalErrorLines(InternalErrorReason(fault))));
    return false;
}

}  // namespace talmiro
