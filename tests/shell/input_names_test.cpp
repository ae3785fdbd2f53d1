// Whole headless runs of a copy of the esol example in which one of the
// run's inputs lives under a name the run writes: the QSPR table or an
// output kept as the shape coordinate file, as a descriptor file or as the
// report, read under that name or through a link left at its own.  A run
// never replaces or appends to a file it reads: the input would be lost,
// or the run would read its own writing back.  The input stays byte for
// byte as it was, and the report names the file that could not be written
// and why.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/report_file.h"
#include "common/run_state.h"
#include "shell/report_saving.h"
#include "shell/run_parameters.h"
#include "support/example_outputs.h"
#include "support/file_checks.h"
#include "support/report_lines.h"
#include "support/test_files.h"
#include "support/whole_run.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;
using testing::kClosingRemark;
using testing::kNoOptions;
using testing::HoldsAsBefore;
using testing::LastLines;
using testing::ReadFile;

const std::string kShapeLine =
    "     The program could not write esolASHP.des: It is an input of this run.";
const std::string kWhoLine =
    "     The program could not save esolAwho.des: It is an input of this run.";

// One input moved under a name the run writes before the run.
struct InputCase {
    const char* what;
    std::string table;    // the QSPR table the run is started on
    std::string input;    // the input's name in the example
    std::string heldBy;   // the name the run writes that holds it now
    bool linkLeft;        // a symbolic link at `input` leads to `heldBy`
    std::string refused;  // the report's line on `heldBy`; "": the run cannot start
};

const std::vector<InputCase> kInputCases = {
    {"the QSPR table kept as the shape coordinate file", "esolASHP.des", "esolA", "esolASHP.des",
     false, kShapeLine},
    {"an output kept as the shape coordinate file, read through a link", "esolA", "Benzene.out",
     "esolASHP.des", true, kShapeLine},
    {"the QSPR table kept as a descriptor file", "esolAwho.des", "esolA", "esolAwho.des", false,
     kWhoLine},
    {"the QSPR table kept as the report", kReportFileName, "esolA", kReportFileName, false, ""},
    {"an output kept as the report, read through a link", "esolA", "Benzene.out", kReportFileName,
     true, ""},
    // The table's first molecule line is the one after the header.
    {"the first molecule's output kept as the report, read through a link", "esolA",
     "1-Bromobutane.out", kReportFileName, true, ""},
    {"the QSPR table kept as a descriptor file, read through a link", "esolA", "esolA",
     "esolAwho.des", true, kWhoLine},
};

// Each input is read under the name the run writes, or through a link to
// it: the file there is left byte for byte as it was, still a regular file
// of one name, and the link stays.  A run whose report would
// take the input's place cannot start: it computes nothing, writes nothing
// and says why.  Any other run goes to its end, with the file named once
// as not written because it is an input, and never as saved.
TEST(InputNames, AnInputThatLivesUnderANameTheRunWritesIsLeftAsItWas) {
    for (const InputCase& c : kInputCases) {
        SCOPED_TRACE(c.what);
        const auto dir = testing::TempDir::CopyOf(testing::EsolExampleDir());
        const std::string before = ReadFile(*dir / c.input);
        fs::rename(*dir / c.input, *dir / c.heldBy);
        if (c.linkLeft) fs::create_symlink(c.heldBy, *dir / c.input);
        const std::set<std::string> namesBefore = testing::FileNamesIn(dir->Path());

        auto run = testing::MakeRun(dir->Path());
        const bool started = testing::RunWhole(*run, c.table, kNoOptions);

        EXPECT_TRUE(HoldsAsBefore(*dir / c.heldBy, before));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(*dir / c.heldBy)));
        EXPECT_EQ(fs::hard_link_count(*dir / c.heldBy), 1U);
        if (c.linkLeft) {
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(*dir / c.input)));
            EXPECT_EQ(fs::read_symlink(*dir / c.input), fs::path(c.heldBy));
        }

        if (c.refused.empty()) {
            EXPECT_FALSE(started);
            EXPECT_EQ(run->ReportWriteFailure,
                      testing::ReportNotWritten(dir->Path(), "It is an input of this run") +
                          " Nothing was computed.");
            EXPECT_EQ(testing::FileNamesIn(dir->Path()), namesBefore);
            continue;
        }
        ASSERT_TRUE(started);
        EXPECT_NE(run->StopFlag, 1);
        EXPECT_EQ(run->ReportWriteFailure, "");
        const std::vector<std::string> report = testing::ReadCrLfLines(*dir / kReportFileName);
        EXPECT_EQ(std::count(report.begin(), report.end(), c.refused), 1);
        EXPECT_EQ(LastLines(report, kClosingRemark.size()), kClosingRemark);
        for (const std::string& line : report) {
            if (line.find("See ") != std::string::npos) {
                EXPECT_EQ(line.find(c.heldBy), std::string::npos) << line;
            }
        }
    }
}

// The output of a line ending in "*" is not checked before the molecules
// are read, yet it is one of the run's inputs from the start: kept as the
// shape coordinate file and read through a link at its own name, it gets
// no molecule's shape block, and the report says why the shape file was
// not written.
TEST(InputNames, AnUncheckedOutputKeptAsTheShapeFileIsLeftAsItWas) {
    const auto dir = testing::TempDir::CopyOf(testing::EsolExampleDir());
    std::vector<std::string> lines;
    {
        std::istringstream table(ReadFile(*dir / "esolA"));
        for (std::string line; std::getline(table, line);) lines.push_back(line);
    }
    const auto benzene = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("Benzene\t");
    });
    ASSERT_NE(benzene, lines.end());
    const std::string unchecked = *benzene + " *";
    lines.erase(benzene);
    const auto firstPrediction = std::find_if(
        lines.begin(), lines.end(), [](const std::string& l) { return l.ends_with("?"); });
    lines.insert(firstPrediction, unchecked);
    std::string table;
    for (const std::string& line : lines) table += line + "\n";
    testing::WriteFile(*dir / "esolA", table);
    const std::string output = ReadFile(*dir / "Benzene.out");
    fs::rename(*dir / "Benzene.out", *dir / "esolASHP.des");
    fs::create_symlink("esolASHP.des", *dir / "Benzene.out");

    auto run = testing::MakeRun(dir->Path());
    ASSERT_TRUE(testing::RunWhole(*run, "esolA", kNoOptions));
    EXPECT_NE(run->StopFlag, 1);
    EXPECT_TRUE(HoldsAsBefore(*dir / "esolASHP.des", output));
    const std::vector<std::string> report = testing::ReadCrLfLines(*dir / kReportFileName);
    EXPECT_EQ(std::count(report.begin(), report.end(), kShapeLine), 1);
    EXPECT_EQ(LastLines(report, kClosingRemark.size()), kClosingRemark);
}

// The QSPR table moved onto the report's name mid-run, a link left at its
// own name so that it is still read: the name holds another file now, which
// gets no block, and the run's own report goes on to its closing remark.
// Quit saves that report under the answer and leaves the table as it is.
TEST(InputNames, TheTableMovedOntoTheReportMidRunIsNotAppendedTo) {
    const auto dir = testing::TempDir::CopyOf(testing::EsolExampleDir());
    const std::string table = ReadFile(*dir / "esolA");
    auto run = testing::MakeRun(dir->Path());
    testing::ChangeAt observer(*run, {"ClassifyMolecules"}, [&dir] {
        fs::rename(*dir / "esolA", *dir / kReportFileName);
        fs::create_symlink(kReportFileName, *dir / "esolA");
    });

    ASSERT_TRUE(testing::RunWhole(*run, "esolA", kNoOptions));
    ASSERT_TRUE(observer.Changed());
    EXPECT_NE(run->StopFlag, 1);
    EXPECT_TRUE(HoldsAsBefore(*dir / kReportFileName, table));
    EXPECT_EQ(run->ReportWriteFailure, "");
    EXPECT_TRUE(run->UnwrittenReport.Empty());
    std::string own;
    ASSERT_TRUE(ReadOwnReport(*run, own));
    const std::vector<std::string> report = testing::CrLfLinesOf(own);
    EXPECT_EQ(LastLines(report, kClosingRemark.size()), kClosingRemark);

    EXPECT_TRUE(WriteUnwrittenReportLines(*run));
    const ReportRenameResult saved = RenameReport(*run, "saved.rez");
    EXPECT_TRUE(saved.renamed) << saved.reason;
    EXPECT_EQ(saved.note,
              "The report was saved as saved.rez; the file now named rezultat.rez is not this "
              "run's report and was left as it is.");
    EXPECT_EQ(ReadFile(*dir / "saved.rez"), own);
    EXPECT_TRUE(HoldsAsBefore(*dir / kReportFileName, table));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(*dir / "esolA")));
    EXPECT_EQ(fs::hard_link_count(*dir / kReportFileName), 1U);
}

}  // namespace
}  // namespace talmiro
