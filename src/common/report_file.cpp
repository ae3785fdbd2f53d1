#include "common/report_file.h"

#include <exception>
#include <fstream>
#include <new>

#include "common/run_state.h"

namespace talmiro {

namespace {

bool WriteLines(const Run& run, std::ios::openmode mode, const std::vector<std::string>& lines) {
    std::ofstream out(run.PathOf(kReportFileName), std::ios::binary | mode);
    if (!out) return false;
    for (const std::string& line : lines) out << line << "\r\n";
    out.close();
    return !out.fail();
}

}  // namespace

bool CreateReport(const Run& run, const std::vector<std::string>& lines) {
    return WriteLines(run, std::ios::out | std::ios::trunc, lines);
}

bool AppendToReport(const Run& run, const std::vector<std::string>& lines) {
    return WriteLines(run, std::ios::out | std::ios::app, lines);
}

bool AppendAttentionBlock(const Run& run, const std::vector<std::string>& messageLines) {
    std::vector<std::string> lines = {"", "     A T T E N T I O N !", ""};
    lines.insert(lines.end(), messageLines.begin(), messageLines.end());
    return AppendToReport(run, lines);
}

bool RunGuarded(const Run& run, const std::function<void()>& step) {
    std::string what;
    try {
        step();
        return true;
    } catch (const std::bad_alloc&) {
        what = "the computer ran out of memory.";
    } catch (const std::exception& error) {
        what = error.what();
    }
    AppendAttentionBlock(run, {"     Internal error: " + what,
                               "     The run was stopped. Please report this fault with the report "
                               "and the input files."});
    return false;
}

}  // namespace talmiro
