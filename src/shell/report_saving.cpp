#include "shell/report_saving.h"

#include <cerrno>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "common/report_file.h"
#include "common/run_state.h"
#include "common/utf8_text.h"
#include "disk/file_saver.h"
#include "disk/regular_file.h"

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

const char* const kNeverWritten = "could not be written";

}  // namespace

std::string NothingToSaveMessage(const Run& run) {
    return run.ReportFile.IsOpen() ? std::string() : NothingToSave(kNeverWritten).reason;
}

namespace {

// The folder's absolute path as a user reads it: the desktop program's
// working folder is ".", and "/home/u/series/." ends in what reads as the
// parent folder's "..".  No trailing separator, but the root's own.
std::string PlainFolderPath(const fs::path& folder) {
    std::error_code ignored;
    fs::path plain = fs::absolute(folder, ignored).lexically_normal();
    if (!plain.has_filename() && plain.has_relative_path()) plain = plain.parent_path();
    return plain.string();
}

// What Quit says when an internal error stopped its save: the save's own
// sentence, then where the run's report is now, which the answer does not
// hold.  A report no name holds any more goes with the program.
ReportRenameResult Faulted(Run& run, const std::string& answer, std::string why) {
    ReportRenameResult result;
    result.faulted = true;
    if (why.ends_with('.')) why.pop_back();
    const std::optional<FileIdentity> own = run.ReportFile.Identity();
    const NameHolds named = WhatTheNameHolds(run.PathOf(kReportFileName));
    result.reportKept = own && named.kind == NameHolds::Kind::kRegularFile && named.file == *own;
    result.reason = "The report was not saved as " + answer +
                    ": an internal error stopped the save (" + why + ").  ";
    if (result.reportKept) {
        result.reason += std::string("The report stays as ") + kReportFileName +
                         " in the working folder, " + PlainFolderPath(run.Directory) + ".  ";
    } else if (named.kind == NameHolds::Kind::kNothing) {
        result.reason += std::string("Nothing is named ") + kReportFileName +
                         " any more, so the report is lost when the program ends.  ";
    } else {
        result.reason += std::string("The file now named ") + kReportFileName +
                         " is not this run's report, so this run's report is lost when the "
                         "program ends.  ";
    }
    result.reason +=
        "The program ends now.  Please report this fault with the report and the input files.";
    return result;
}

// The save itself: a program fault in it is thrown here.
ReportRenameResult SaveUnderTheAnswer(Run& run, const std::string& answer) {
    if (answer.empty()) return Refused("Give a name please.");
    const std::optional<FileIdentity> own = run.ReportFile.Identity();
    if (!own) return NothingToSave(kNeverWritten);
    const fs::path report = run.PathOf(kReportFileName);
    const fs::path target = run.PathOf(answer);
    if (IsTheReportsName(run, target))
        return Refused(std::string("The report cannot keep the name ") + kReportFileName +
                       ": the next run would overwrite it.  Give another name please.");
    if (NameTaken(target)) return NameExists(answer);

    std::string text;
    if (!ReadOwnReport(run, text))
        return NothingToSave("cannot be read (" + run.ReportFile.Error().Reason() + ")");

    // What the report's name holds now: while it holds the run's own report,
    // that name goes once the report is saved (only while it still holds
    // it: a crash may bring it back beside the saved report, and the next
    // run replaces it); otherwise whatever holds it is left as it is, and
    // the window says so.
    const NameHolds named = WhatTheNameHolds(report);
    const bool reportsOwnName = named.kind == NameHolds::Kind::kRegularFile && named.file == *own;
    // The window answers while the report goes to disk, on a USB stick
    // perhaps.
    const Ticket saved = run.Saves.SaveReport(run.ReportFile, target,
                                              reportsOwnName ? report : fs::path(), run.Files());
    run.Saves.Wait(*saved, run.Monotonic, [&run] { run.HandOverToWindow(); });
    if (saved->Fault()) std::rethrow_exception(saved->Fault());
    if (!saved->Saved()) {
        if (saved->Error().number == EEXIST) return NameExists(answer);
        return CannotSave(answer, saved->Error());
    }
    return reportsOwnName ? Renamed() : Renamed(LeftAloneNote(answer, named));
}

}  // namespace

ReportRenameResult RenameReport(Run& run, const std::string& answer) {
    try {
        return SaveUnderTheAnswer(run, answer);
    } catch (...) {
        return Faulted(run, answer, InternalErrorReason(std::current_exception()));
    }
}

}  // namespace talmiro
