#include "shell/report_saving.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "common/off_window_work.h"
#include "common/regular_file.h"
#include "common/replacing_file.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "common/utf8_text.h"

namespace talmiro {

namespace fs = std::filesystem;

namespace {

std::string LineCountText(long count) {
    return std::to_string(count) + (count == 1 ? " line" : " lines");
}

}  // namespace

std::string ReportFailureMessage(const Run& run) {
    std::string message = run.ReportWriteFailure;
    const long lacking = run.UnwrittenReport.Count();
    if (message.empty() || lacking == 0) return message;
    return message + " The list shows at its end the " + LineCountText(lacking) +
           " that the report file does not hold.";
}

std::string SavedWithoutLinesMessage(const std::string& name, long lineCount) {
    return "The report was saved as " + name + " without the " + LineCountText(lineCount) +
           " at the end of the list: " + (lineCount == 1 ? "it" : "they") +
           " still could not be written.";
}

namespace {

// The first 7 characters of the table's name: every proposal's stem.
std::string ReportNameStem(const Run& run) {
    return LeadingCharacters(run.TableFileName, 7);
}

}  // namespace

std::string DefaultReportName(const Run& run) {
    return ReportNameStem(run) + ".rez";
}

std::string ProposedReportName(const Run& run) {
    constexpr int kLastNumber = 9999;
    const std::string first = DefaultReportName(run);
    for (int k = 1; k <= kLastNumber; ++k) {
        std::string name = k == 1 ? first : ReportNameStem(run) + "_" + std::to_string(k) + ".rez";
        if (WhatTheNameHolds(run.PathOf(name)).kind == NameHolds::Kind::kNothing) return name;
    }
    return first;
}

namespace {

// True when something (a file, a folder, even a dangling link) already
// holds the name.  A name that cannot be looked at is not said to be
// taken: the making of the new name then answers for it, with the reason.
bool NameTaken(const fs::path& path) {
    const NameHolds::Kind kind = WhatTheNameHolds(path).kind;
    return kind != NameHolds::Kind::kNothing && kind != NameHolds::Kind::kUnknown;
}

// Whether the answer names the report's own name in the working folder,
// however it is spelt ("./rezultat.rez", the folder's full path): the next
// run would overwrite the report there.
bool IsTheReportsName(const Run& run, const fs::path& target) {
    return target.filename() == kReportFileName &&
           SameFolder(FolderOf(target), FolderOf(run.PathOf(kReportFileName)));
}

ReportRenameResult Refused(std::string reason) {
    ReportRenameResult result;
    result.reason = std::move(reason);
    return result;
}

ReportRenameResult Renamed(std::string note = {}) {
    ReportRenameResult result;
    result.renamed = true;
    result.note = std::move(note);
    return result;
}

ReportRenameResult NameExists(const std::string& answer) {
    return Refused("A file named " + answer +
                   " already exists and is not overwritten.  Give another name please.");
}

// No answer can save the report: "The report rezultat.rez <why>, so it
// cannot be saved."
ReportRenameResult NothingToSave(const std::string& why) {
    ReportRenameResult result = Refused(std::string("The report ") + kReportFileName + " " + why +
                                        ", so it cannot be saved.");
    result.reportMissing = true;
    return result;
}

// Lets the report's old name go once the report is saved under the new
// one, only while the name still holds the run's own report: another file
// that took it meanwhile is left alone.
void LetTheOldNameGo(const fs::path& report, const FileIdentity& own) {
    if (HoldsFile(report, own)) ::unlink(report.c_str());
}

// What Quit says when the report's name no longer held the run's own
// report, which was then saved from the program's own descriptor.
std::string LeftAloneNote(const std::string& answer, const NameHolds& named) {
    if (named.kind == NameHolds::Kind::kNothing)
        return std::string("The report was saved as ") + answer + "; nothing is named " +
               kReportFileName + " any more.";
    return std::string("The report was saved as ") + answer + "; the file now named " +
           kReportFileName + " is not this run's report and was left as it is.";
}

ReportRenameResult CannotSave(const std::string& answer, const FileError& error) {
    return Refused("The report cannot be saved as " + answer + ": " + error.Reason() + ".");
}

// Saves the run's own report under the answer, which nothing held a moment
// ago, as a copy made now: its bytes, read through the descriptor the run
// wrote them by, go to a fresh file in the answer's folder, which goes to
// disk and only then takes the answer's name, never over a file that took
// it meanwhile; then the folder goes to disk.  So the answer never holds a
// short file, and a copy that fails (a full disk, a flush that fails)
// leaves nothing under it.  Every answer makes its copy anew: after a
// failed flush, the next answer's copy is written and flushed afresh, as a
// file whose flush failed once may answer the next with success for pages
// that never reached the disk.  `named` is what the report's name held at
// the look: while it held the run's own report, that name goes once the
// copy is saved (only while it still holds the report; a crash may bring it
// back beside the saved report, and the next run replaces it); otherwise
// whatever holds it is left as it is, and the window says so.  On a thread
// of its own: the flushes to disk may take a while.
ReportRenameResult SaveUnderTheAnswer(Run& run, const FileRules& rules, const fs::path& report,
                                      const fs::path& target, const std::string& answer,
                                      const FileIdentity& own, const NameHolds& named) {
    std::string text;
    if (!ReadOwnReport(run, text))
        return NothingToSave("cannot be read (" + run.ReportFile.Error().Reason() + ")");
    ReplacingFile copy(target, NameRule::kFresh, rules);
    copy.Write(text);
    if (!copy.Save()) {
        if (copy.Error().number == EEXIST) return NameExists(answer);
        return CannotSave(answer, copy.Error());
    }
    const bool reportsOwnName = named.kind == NameHolds::Kind::kRegularFile && named.file == own;
    if (!reportsOwnName) return Renamed(LeftAloneNote(answer, named));
    LetTheOldNameGo(report, own);
    return Renamed();
}

const char* const kNeverWritten = "could not be written";

}  // namespace

std::string NothingToSaveMessage(const Run& run) {
    return run.ReportFile.IsOpen() ? std::string() : NothingToSave(kNeverWritten).reason;
}

ReportRenameResult RenameReport(Run& run, const std::string& answer) {
    if (answer.empty()) return Refused("Give a name please.");
    const std::optional<FileIdentity> own = run.ReportFile.Identity();
    if (!own) return NothingToSave(kNeverWritten);
    const fs::path report = run.PathOf(kReportFileName);
    const fs::path target = run.PathOf(answer);
    if (IsTheReportsName(run, target))
        return Refused(std::string("The report cannot keep the name ") + kReportFileName +
                       ": the next run would overwrite it.  Give another name please.");
    if (NameTaken(target)) return NameExists(answer);

    // The window answers while the report goes to disk, on a USB stick
    // perhaps; the rules are asked for here, on the window's thread.
    const FileRules rules = run.Files();
    const NameHolds named = WhatTheNameHolds(report);
    ReportRenameResult result;
    RunOnAnotherThread(
        run, [&] { result = SaveUnderTheAnswer(run, rules, report, target, answer, *own, named); });
    return result;
}

}  // namespace talmiro
