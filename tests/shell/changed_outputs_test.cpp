// Whole headless runs of copies of the examples whose outputs change while
// the run reads them.  A change that keeps the layout the run checks (the
// records of the second pass, the atom count of the 3-D stage) stops the run
// with the block of an output that changed, naming the molecule; a file that
// keeps its bytes never stops it, however it was rewritten or shared.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/report_file.h"
#include "common/run_state.h"
#include "shell/run_parameters.h"
#include "support/report_lines.h"
#include "support/test_files.h"
#include "support/whole_run.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;

fs::path OutputOf(const fs::path& dir, const std::string& molecule) {
    return dir / (molecule + ".out");
}

// One digit of the first atom's net charge, changed in place: the same
// file, the same size, the same records.
void ChangeOneChargeDigit(const fs::path& dir, const std::string& molecule) {
    const fs::path path = OutputOf(dir, molecule);
    const std::string text = testing::ReadFile(path);
    std::size_t at = text.find("NET ATOMIC");
    ASSERT_NE(at, std::string::npos);
    for (int line = 0; line < 3; ++line) at = text.find('\n', at) + 1;  // title, blank, header
    at = text.find('.', at) + 1;
    ASSERT_TRUE(text[at] >= '0' && text[at] <= '9') << text.substr(at, 20);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(at));
    file.put(text[at] == '9' ? '1' : '9');
    ASSERT_TRUE(file.good());
}

// A fresh file renamed over the output, as a program that saves it anew
// leaves it, with a later time.
void ReplaceBy(const fs::path& dir, const std::string& molecule, const std::string& source) {
    const fs::path fresh = dir / "fresh.tmp";
    testing::WriteFile(fresh, testing::ReadFile(OutputOf(dir, source)));
    fs::last_write_time(fresh,
                        fs::last_write_time(OutputOf(dir, molecule)) + std::chrono::seconds(2));
    fs::rename(fresh, OutputOf(dir, molecule));
}

// The output becomes a link to another molecule's, which then serves two rows.
void LinkTo(const fs::path& dir, const std::string& molecule, const std::string& source) {
    fs::remove(OutputOf(dir, molecule));
    fs::create_symlink(OutputOf(dir, source), OutputOf(dir, molecule));
}

// A copy of an example, run with the 3-D descriptors on or off.
struct Example {
    const char* folder;
    const char* table;
    bool threeD;
    const char* low;  // the probe atom distance range; equal ends: no search
    const char* high;
};
const Example kDiverse = {"esol", "esolA", false, " 1.8", " 6.2"};
// Two trials of the search, which keeps each calibration molecule's reading.
const Example kAlignedSearch = {"esol-aligned", "esolR", true, " 2.0", " 2.2"};
const Example kAlignedFixed = {"esol-aligned", "esolR", true, " 2.2", " 2.2"};

struct ChangeCase {
    const char* what;
    Example example;
    testing::Moment moment;
    std::function<void(const fs::path& dir)> change;
    // The molecule the stop names, and what its output was read again for;
    // none: the run completes.
    std::string stoppedAt;
    std::string readAgainFor;
};

TEST(ChangedOutputs, AChangedContentStopsTheRunAndUnchangedBytesNever) {
    const std::string wm = "the WM descriptors";
    const std::string threeD = "the 3D descriptors";
    const std::vector<ChangeCase> cases = {
        {"one digit of a net charge between the passes",
         kDiverse,
         {"", 2},
         [](const fs::path& dir) { ChangeOneChargeDigit(dir, "1-Bromopropane"); },
         "1-Bromopropane",
         wm},
        {"another molecule of the same atom count as the search begins",
         kAlignedSearch,
         {"ChooseProbeAtomDistance"},
         [](const fs::path& dir) { ReplaceBy(dir, "1_2-Dibromobenzene", "1_4-Dibromobenzene"); },
         "1_2-Dibromobenzene",
         threeD},
        {"another molecule of the same atom count after the search",
         kAlignedSearch,
         {"RunCalibration3DPass"},
         [](const fs::path& dir) { ReplaceBy(dir, "1_2-Dibromobenzene", "1_4-Dibromobenzene"); },
         "1_2-Dibromobenzene",
         threeD},
        {"one digit of a net charge before the 3-D pass",
         kAlignedFixed,
         {"RunCalibration3DPass"},
         [](const fs::path& dir) { ChangeOneChargeDigit(dir, "1_2-Dibromobenzene"); },
         "1_2-Dibromobenzene",
         threeD},
        {"its own bytes saved anew between the passes",
         kDiverse,
         {"", 2},
         [](const fs::path& dir) { ReplaceBy(dir, "1-Bromopropane", "1-Bromopropane"); },
         "",
         ""},
        {"its own bytes saved anew after the search",
         kAlignedSearch,
         {"RunCalibration3DPass"},
         [](const fs::path& dir) { ReplaceBy(dir, "1_2-Dibromobenzene", "1_2-Dibromobenzene"); },
         "",
         ""},
        {"one file read for two rows",
         kAlignedSearch,
         {"CheckMopacOutputs"},
         [](const fs::path& dir) { LinkTo(dir, "1_2-Dibromobenzene", "1_4-Dibromobenzene"); },
         "",
         ""},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Example& e = c.example;
        const auto dir = testing::TempDir::CopyOf(fs::path(TALMIRO_EXAMPLES_DIR) / e.folder);
        auto run = testing::MakeRun(dir->Path());
        testing::ChangeAt observer(*run, c.moment, [&c, &dir] { c.change(dir->Path()); });
        ASSERT_TRUE(testing::RunWhole(
            *run, e.table, OptionsInput{{false, false, e.threeD, false, false}, e.low, e.high}));

        ASSERT_TRUE(observer.Changed());
        const std::vector<std::string> report = testing::ReadCrLfLines(*dir / kReportFileName);
        const std::string whoFile = std::string(e.table) + "who.des";
        if (c.stoppedAt.empty()) {
            EXPECT_NE(run->StopFlag, 1);
            EXPECT_TRUE(testing::EndsWithClosingRemark(report));
            EXPECT_TRUE(fs::exists(*dir / whoFile));
            continue;
        }
        EXPECT_EQ(run->StopFlag, 1);
        EXPECT_EQ(run->CurrentMoleculeName, c.stoppedAt);
        EXPECT_EQ(
            testing::LastLines(report, 7),
            testing::AttentionBlock(
                {"     Regarding " + c.stoppedAt + " molecule ...",
                 "     Its MOPAC output cannot be read again for " + c.readAgainFor + ".",
                 "     The file " + c.stoppedAt + ".out has changed since the run first read it.",
                 "     The MOPAC outputs must stay unchanged until the run ends."}));
        EXPECT_FALSE(fs::exists(*dir / whoFile));
    }
}

}  // namespace
}  // namespace talmiro
