#include "common/report_file.h"

#include <cerrno>
#include <exception>
#include <fstream>
#include <new>
#include <system_error>

#include "common/run_state.h"

namespace talmiro {

namespace {

// Why the last file operation failed, as the system says it.
std::string SystemReason(int error) {
    if (error == 0) return "the system gave no reason";
    return std::generic_category().message(error);
}

void KeepFirstFailure(Run& run, int error) {
    if (!run.ReportWriteFailure.empty()) return;
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::absolute(run.Directory, ignored);
    run.ReportWriteFailure = std::string("The report ") + kReportFileName +
                             " could not be written in the folder " + folder.string() + ": " +
                             SystemReason(error) + ".";
}

bool WriteLines(Run& run, std::ios::openmode mode, const std::vector<std::string>& lines) {
    errno = 0;
    std::ofstream out(run.PathOf(kReportFileName), std::ios::binary | mode);
    if (out) {
        for (const std::string& line : lines) out << line << "\r\n";
        out.close();
        if (!out.fail()) return true;
    }
    KeepFirstFailure(run, errno);
    return false;
}

}  // namespace

bool CreateReport(Run& run, const std::vector<std::string>& lines) {
    return WriteLines(run, std::ios::out | std::ios::trunc, lines);
}

bool AppendToReport(Run& run, const std::vector<std::string>& lines) {
    return WriteLines(run, std::ios::out | std::ios::app, lines);
}

bool AppendAttentionBlock(Run& run, const std::vector<std::string>& messageLines) {
    std::vector<std::string> lines = {"", "     A T T E N T I O N !", ""};
    lines.insert(lines.end(), messageLines.begin(), messageLines.end());
    return AppendToReport(run, lines);
}

std::vector<std::string> TooLargeMoleculeMessage(const std::string& moleculeName) {
    return {"     Analyzing " + moleculeName + " molecule ...",
            "     Too large molecule for TALMIRO program.",
            "     You must remove this molecule out of database."};
}

bool RunGuarded(Run& run, const std::function<void()>& step) {
    std::string what;
    try {
        step();
        return true;
    } catch (const std::bad_alloc&) {
        what = "the computer ran out of memory.";
    } catch (const std::exception& error) {
        what = error.what();
    }
    // A report that cannot take the block is said in the results window.
    static_cast<void>(AppendAttentionBlock(
        run, {"     Internal error: " + what,
              "     The run was stopped. Please report this fault with the report "
              "and the input files."}));
    return false;
}

}  // namespace talmiro
