// Runs one whole pipeline without windows, the way the tests do, in a
// working directory given on the command line; the report's date and time
// are fixed, so two runs of the same inputs give byte-identical files.
//
//   talmiro_headless_run DIR TABLE [CHECKS [LOW HIGH]]
//
// CHECKS is five characters 0 or 1 for the options window's check boxes
// (whole-molecule parabolics, whole-molecule sums and products, 3-D
// descriptors, 3-D sums and products, 3-D parabolics); default 00000.
// LOW and HIGH are the probe atom distance texts; default 1.8 and 6.2.
// Exit code: 0 when the run went through, 1 when it stopped, 2 on misuse,
// 3 when the report holds an internal error.

#include <cstdio>
#include <memory>
#include <string>

#include "common/input_items.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "shell/run_parameters.h"
#include "support/test_files.h"
#include "support/whole_run.h"

int main(int argc, char** argv) {
    using namespace talmiro;
    if (argc != 3 && argc != 4 && argc != 6) {
        std::fprintf(stderr, "usage: %s DIR TABLE [CHECKS [LOW HIGH]]\n", argv[0]);
        return 2;
    }
    const std::string checks = argc >= 4 ? argv[3] : "00000";
    if (checks.size() != 5 || checks.find_first_not_of("01") != std::string::npos) {
        std::fprintf(stderr, "CHECKS must be five characters 0 or 1\n");
        return 2;
    }
    OptionsInput options{{}, argc == 6 ? argv[4] : " 1.8", argc == 6 ? argv[5] : " 6.2"};
    for (std::size_t k = 0; k < 5; ++k) options.checks[k] = checks[k] == '1';

    const std::unique_ptr<Run> run = testing::MakeRun(argv[1]);
    if (!testing::RunWhole(*run, argv[2], options)) {
        // Without a report of its own, the run says why as the results
        // window would.
        if (run->ReportWriteFailure.empty())
            std::fprintf(stderr, "the run could not start (see the report)\n");
        else
            std::fprintf(stderr, "the run could not start: %s\n", run->ReportWriteFailure.c_str());
        return 1;
    }
    // The run's own report, whatever its name holds by now (a second run in
    // the same folder may have made its own there).
    std::string report;
    static_cast<void>(ReadOwnReport(*run, report));
    if (report.find("Internal error") != std::string::npos) {
        std::printf("internal error\n");
        return kInternalErrorStatus;
    }
    const bool stopped = run->StopFlag == 1 || run->WrongMopacCount != 0;
    std::printf("%s\n", stopped ? "stopped" : "done");
    return stopped ? 1 : 0;
}
