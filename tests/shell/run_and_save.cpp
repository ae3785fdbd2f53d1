// A whole run without windows, as a program of its own, whose report is
// then saved as Quit saves it: a second TALMIRO in the same folder.  Being
// a program of its own, it draws its fresh files' names from an engine
// seeded in it alone.
//
//   run_and_save DIR TABLE NAME [PREFIX ARRIVED GO]
//
// With PREFIX, the first flush of a file whose name begins with PREFIX is
// held at a gate: the program writes a byte to the descriptor ARRIVED and
// closes it, then waits until the descriptor GO reads its end (the test
// closes its end once every program has arrived), so that two programs
// flush their files at once, each having looked at the names before.
//
// Exit code: 0 when the run went through and its report was saved as NAME,
// 1 otherwise (said on the error output), 2 on misuse.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/report_file.h"
#include "common/run_state.h"
#include "shell/report_saving.h"
#include "support/test_files.h"
#include "support/whole_run.h"

int main(int argc, char** argv) {
    using namespace talmiro;
    if (argc != 4 && argc != 7) {
        std::fprintf(stderr, "usage: %s DIR TABLE NAME [PREFIX ARRIVED GO]\n", argv[0]);
        return 2;
    }
    const std::unique_ptr<Run> run = testing::MakeRun(argv[1]);
    if (argc == 7) {
        const std::string prefix = argv[4];
        const int arrived = std::atoi(argv[5]);
        const int go = std::atoi(argv[6]);
        bool held = false;
        run->BeforeFlush = [prefix, arrived, go, held](const std::filesystem::path& path) mutable {
            if (held || !path.filename().string().starts_with(prefix)) return 0;
            held = true;
            const char byte = 1;
            if (write(arrived, &byte, 1) != 1) std::_Exit(2);
            close(arrived);
            char ignored = 0;
            while (read(go, &ignored, 1) > 0) {
            }
            close(go);
            return 0;
        };
    }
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
