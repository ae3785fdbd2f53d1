// A whole run without windows, as a program of its own, whose report is
// then saved as Quit saves it: a second TALMIRO in the same folder.  Being
// a program of its own, it draws its fresh files' names from an engine
// seeded in it alone.
//
//   run_and_save DIR TABLE NAME
//
// Exit code: 0 when the run went through and its report was saved as NAME,
// 1 otherwise (said on the error output), 2 on misuse.

#include <cstdio>
#include <memory>

#include "common/report_file.h"
#include "common/run_state.h"
#include "shell/report_saving.h"
#include "support/test_files.h"
#include "support/whole_run.h"

int main(int argc, char** argv) {
    using namespace talmiro;
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s DIR TABLE NAME\n", argv[0]);
        return 2;
    }
    const std::unique_ptr<Run> run = testing::MakeRun(argv[1]);
    if (!testing::RunWhole(*run, argv[2], testing::kNoOptions)) {
        std::fprintf(stderr, "the run could not start: %s\n", run->ReportWriteFailure.c_str());
        return 1;
    }
    if (!WriteUnwrittenReportLines(*run)) {
        std::fprintf(stderr, "the report lacks lines it could not take\n");
        return 1;
    }
    const ReportRenameResult saved = RenameReport(*run, argv[3]);
    if (!saved.renamed) {
        std::fprintf(stderr, "the report was not saved: %s\n", saved.reason.c_str());
        return 1;
    }
    return 0;
}
