#include "shell/report_saving.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "common/regular_file.h"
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

std::string DefaultReportName(const Run& run) {
    return LeadingCharacters(run.TableFileName, 7) + ".rez";
}

namespace {

// True when something (a file, a directory, even a dangling link) already
// holds the name.
bool NameTaken(const fs::path& path) {
    std::error_code error;
    fs::file_status status = fs::symlink_status(path, error);
    return fs::exists(status);
}

ReportRenameResult Refused(std::string reason) {
    ReportRenameResult result;
    result.reason = std::move(reason);
    return result;
}

ReportRenameResult Renamed() {
    ReportRenameResult result;
    result.renamed = true;
    return result;
}

// No answer can save the report: "The report rezultat.rez <why>, so it
// cannot be saved."
ReportRenameResult NothingToSave(const char* why) {
    ReportRenameResult result = Refused(std::string("The report ") + kReportFileName + " " + why +
                                        ", so it cannot be saved.");
    result.reportMissing = true;
    return result;
}

// Copies the run's own report, read through the one way in so that nothing
// swapped in for it can hold Quit, into a file made at `to`, which must not
// exist; a copy that fails part-way is removed.  `changed` tells a name
// that no longer holds the run's own report.
bool CopyToNewFile(Run& run, const fs::path& from, const fs::path& to, FileError& error,
                   bool& changed) {
    RegularFile in(from, FileAccess::ReadOwn, run.Files());
    const std::optional<FileIdentity> opened = in.Identity();
    changed = opened && !IsOwnReport(run, *opened);
    if (changed) return false;
    std::string text;
    if (!in.IsOpen() || !in.ReadAll(text)) {
        error = in.Error();
        return false;
    }
    RegularFile out(to, FileAccess::CreateNew, run.Files());
    if (!out.IsOpen()) {
        error = out.Error();
        return false;
    }
    if (out.WriteAll(text) && out.Close()) return true;
    error = out.Error();
    out = RegularFile();
    std::error_code ignored;
    fs::remove(to, ignored);
    return false;
}

}  // namespace

ReportRenameResult RenameReport(Run& run, const std::string& answer) {
    if (answer.empty()) return Refused("Give a name please.");
    const fs::path report = run.PathOf(kReportFileName);
    const fs::path target = run.PathOf(answer);

    // The name itself is looked at: only the run's own report is saved,
    // never a FIFO or a folder put there meanwhile, nor what a link there
    // leads to, nor another file that took the name (an earlier run's
    // report, which a run that could make none leaves; a second name of the
    // QSPR table).
    const NameHolds named = WhatTheNameHolds(report);
    if (named.kind == NameHolds::Kind::kNothing) return NothingToSave("is no longer there");
    if (named.kind != NameHolds::Kind::kRegularFile) return NothingToSave("is not a regular file");
    if (ReportNeverWritten(run)) return NothingToSave("could not be written");
    if (!IsOwnReport(run, named.file)) return NothingToSave("is no longer this run's file");

    std::error_code error;
    if (answer == kReportFileName || fs::equivalent(report, target, error))
        return Refused(std::string("The report cannot keep the name ") + kReportFileName +
                       ": the next run would overwrite it.  Give another name please.");
    if (NameTaken(target))
        return Refused("A file named " + answer +
                       " already exists and is not overwritten.  Give another name please.");

    // A hard link claims the new name only if nobody holds it, so even a file
    // that appears between the test above and now is not overwritten.  File
    // systems without hard links get a plain rename after the test above.
    error.clear();
    fs::create_hard_link(report, target, error);
    if (!error && !HoldsFile(target, named.file)) {
        // Something took the report's name between the look and the link.
        std::error_code ignored;
        fs::remove(target, ignored);
        return NothingToSave("changed while it was saved");
    }
    if (!error) {
        std::error_code removeError;
        if (fs::remove(report, removeError) && !removeError) return Renamed();
        // Both names now hold the report; keep the old one, as nothing was
        // saved the way the user asked.
        std::error_code ignored;
        fs::remove(target, ignored);
        return Refused("The report cannot be saved as " + answer + ": " + removeError.message() +
                       ".");
    }
    if (error == std::errc::file_exists)
        return Refused("A file named " + answer +
                       " already exists and is not overwritten.  Give another name please.");

    std::error_code renameError;
    fs::rename(report, target, renameError);
    if (!renameError) return Renamed();
    if (renameError == std::errc::cross_device_link) {
        // Another disk: copy (to a name nobody holds), then let the old name
        // go only once the copy is complete.
        FileError copyError;
        bool changed = false;
        if (CopyToNewFile(run, report, target, copyError, changed)) {
            std::error_code ignored;
            fs::remove(report, ignored);
            return Renamed();
        }
        if (changed) return NothingToSave("changed while it was saved");
        return Refused("The report cannot be saved as " + answer + ": " + copyError.Reason() +
                       ".");
    }
    return Refused("The report cannot be saved as " + answer + ": " + renameError.message() + ".");
}

}  // namespace talmiro
