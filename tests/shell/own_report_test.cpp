// Whole headless runs of a copy of the esol example after which the
// report's name holds another file than the run's own report, or nothing:
// a second name of the QSPR table or a link to a file outside the folder
// put there mid-run, another run's report or an editor's new copy made
// there afterwards, the name let go.  The report is the file the run made
// until Quit: the list shows it and Quit saves it, whole, and the other
// file is neither shown, nor written, nor saved in its place (it would pass
// off lines that are not this run's as its result, and the save would take
// away the name of a file the user keeps).  A run that could make no
// report lists the lines it kept and has nothing to save.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/report_file.h"
#include "common/run_state.h"
#include "shell/report_saving.h"
#include "shell/run_parameters.h"
#include "support/example_outputs.h"
#include "support/file_checks.h"
#include "support/item_rule.h"
#include "support/report_lines.h"
#include "support/test_files.h"
#include "support/whole_run.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;
using testing::HoldsAsBefore;
using testing::kClosingRemark;
using testing::kNoOptions;
using testing::kUnwrittenLinesHeading;
using testing::ListedItems;
using testing::ReadFile;

// The header line of examples/esol/esolA.
const std::string kTableHeader = "Molecule\tlogS";
// Another run's report, as the name may hold one; its file line is never
// this run's.
const std::string kEarlierReport = "\r\n     Program TALMIRO\r\n     file: older\r\n";
const std::string kEarlierReportItem = "file: older";

const std::string kNeverWritten =
    "The report rezultat.rez could not be written, so it cannot be saved.";
const std::string kLeftAlone =
    "The report was saved as saved.rez; the file now named rezultat.rez is not this run's "
    "report and was left as it is.";
const std::string kNothingThere =
    "The report was saved as saved.rez; nothing is named rezultat.rez any more.";

// The report of a run of the example that nothing disturbs, once for all
// the cases.
const std::string& PlainReport() {
    static const std::string report = [] {
        const auto dir = testing::TempDir::CopyOf(testing::EsolExampleDir());
        auto run = testing::MakeRun(dir->Path());
        if (!testing::RunWhole(*run, "esolA", kNoOptions)) return std::string();
        return ReadFile(*dir / kReportFileName);
    }();
    return report;
}

// What takes the report's name, mid-run or once the run has ended.
struct TakenCase {
    const char* what;
    // Puts the other file at the report's name; none: nothing changes.
    std::function<void(const fs::path& dir, const fs::path& outside)> change;
    bool afterTheRun;         // else as the classes are found
    std::string note;         // what Quit says once the report is saved
    std::string foreignItem;  // an item of the other file alone
};

const std::vector<TakenCase> kTakenCases = {
    {"nothing", nullptr, false, "", ""},
    {"a second name of the QSPR table",
     [](const fs::path& dir, const fs::path&) {
         fs::create_hard_link(dir / "esolA", dir / "esolA.second");
         fs::rename(dir / "esolA.second", dir / kReportFileName);
     },
     false, kLeftAlone, kTableHeader},
    {"a link to a report-like file outside the folder",
     [](const fs::path& dir, const fs::path& outside) {
         fs::create_symlink(outside / "other.rez", dir / "link.rez");
         fs::rename(dir / "link.rez", dir / kReportFileName);
     },
     false, kLeftAlone, kEarlierReportItem},
    // As a second run in the same folder makes its report.
    {"another report made in the folder after the run",
     [](const fs::path& dir, const fs::path&) {
         testing::WriteFile(dir / "other.new", kEarlierReport);
         fs::rename(dir / "other.new", dir / kReportFileName);
     },
     true, kLeftAlone, kEarlierReportItem},
    // As an editor saves: a new file, renamed over the old name.
    {"the report edited after the run by an editor that saves a new file",
     [](const fs::path& dir, const fs::path&) {
         std::string edited = ReadFile(dir / kReportFileName);
         edited.replace(edited.find("esolA"), 5, "older");
         testing::WriteFile(dir / "edited.tmp", edited);
         fs::rename(dir / "edited.tmp", dir / kReportFileName);
     },
     true, kLeftAlone, kEarlierReportItem},
    {"the name let go during the run",
     [](const fs::path& dir, const fs::path&) { fs::remove(dir / kReportFileName); }, false,
     kNothingThere, ""},
};

// Whatever takes the report's name, the list shows the run's whole report
// (never a line of the other file), and Quit saves that report, byte for
// byte what the same run alone writes, under the answer, saying when the
// other file was left as it is.  The other file stays as it was.
TEST(OwnReport, TheListAndQuitTakeTheReportTheRunWroteWhateverTheNameHolds) {
    ASSERT_FALSE(PlainReport().empty());
    for (const TakenCase& c : kTakenCases) {
        SCOPED_TRACE(c.what);
        const auto dir = testing::TempDir::CopyOf(testing::EsolExampleDir());
        testing::TempDir outside;
        testing::WriteFile(outside / "other.rez", kEarlierReport);
        const std::string table = ReadFile(*dir / "esolA");
        ASSERT_EQ(table.substr(0, table.find('\n')), kTableHeader);
        auto run = testing::MakeRun(dir->Path());
        testing::ChangeAt observer(*run, {"ClassifyMolecules"}, [&] {
            if (c.change && !c.afterTheRun) c.change(dir->Path(), outside.Path());
        });

        ASSERT_TRUE(testing::RunWhole(*run, "esolA", kNoOptions));
        ASSERT_TRUE(observer.Changed());
        if (c.change && c.afterTheRun) c.change(dir->Path(), outside.Path());
        const std::string there = c.change && fs::exists(fs::symlink_status(*dir / kReportFileName))
                                      ? ReadFile(*dir / kReportFileName)
                                      : std::string();
        EXPECT_NE(run->StopFlag, 1);
        EXPECT_EQ(run->ReportWriteFailure, "");
        EXPECT_TRUE(run->UnwrittenReport.Empty());

        std::vector<std::string> items;
        EXPECT_TRUE(ReadReportItems(*run, items));
        EXPECT_EQ(items, testing::ItemsByTheRule(testing::CrLfLinesOf(PlainReport())));
        if (!c.foreignItem.empty()) {
            EXPECT_EQ(std::count(items.begin(), items.end(), c.foreignItem), 0);
        }

        EXPECT_TRUE(WriteUnwrittenReportLines(*run));
        const ReportRenameResult quit = RenameReport(*run, "saved.rez");
        EXPECT_TRUE(quit.renamed) << quit.reason;
        EXPECT_EQ(quit.note, c.note);
        EXPECT_TRUE(HoldsAsBefore(*dir / "saved.rez", PlainReport()));
        if (c.note == kLeftAlone) {
            EXPECT_EQ(ReadFile(*dir / kReportFileName), there);
        } else {
            EXPECT_FALSE(fs::exists(fs::symlink_status(*dir / kReportFileName)));
        }
        const bool tableThere = c.foreignItem == kTableHeader;
        EXPECT_TRUE(HoldsAsBefore(*dir / "esolA", table));
        EXPECT_EQ(fs::hard_link_count(*dir / "esolA"), tableThere ? 2U : 1U);
        EXPECT_EQ(ReadFile(outside / "other.rez"), kEarlierReport);
        EXPECT_EQ(testing::FileNamesIn(outside.Path()), std::set<std::string>{"other.rez"});
    }
}

// The program started twice in one folder at once: two processes, each
// its own program (so each draws its fresh files' names from an engine of
// its own) running the same table whole, held at a gate until both are
// ready, then saving its report as Quit does.  Each run's blocks go to its
// own report, never to the other's that took the name, so each saved
// report is byte for byte the report of the same run alone.
TEST(OwnReport, TwoRunsStartedTogetherInOneFolderKeepTheirReportsApart) {
    ASSERT_FALSE(PlainReport().empty());
    const auto dir = testing::TempDir::CopyOf(testing::EsolExampleDir());
    const std::string folder = dir->Path().string();
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    // Far beyond a run's time: a child that hangs fails the test, and is
    // killed, instead of holding it.
    constexpr std::chrono::minutes kChildBound{2};
    std::vector<std::unique_ptr<testing::Child>> children;
    for (const char* saved : {"first.rez", "second.rez"}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(gate[1]);
            char go = 0;
            // The gate opens when the test closes its end: both read at once.
            if (read(gate[0], &go, 1) != 0) _exit(2);
            close(gate[0]);
            execl(TALMIRO_RUN_AND_SAVE, TALMIRO_RUN_AND_SAVE, folder.c_str(), "esolA", saved,
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        children.push_back(std::make_unique<testing::Child>(child));
    }
    close(gate[0]);
    close(gate[1]);
    for (const auto& child : children) {
        int status = 0;
        ASSERT_TRUE(child->Ended(status, kChildBound));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_TRUE(HoldsAsBefore(*dir / "first.rez", PlainReport()));
    EXPECT_TRUE(HoldsAsBefore(*dir / "second.rez", PlainReport()));
}

// A run that could write no report, an earlier run's report standing
// under the name: the list shows the kept lines alone (the run's header),
// never the earlier report's, and Quit has no report of this run to save.
TEST(OwnReport, AnEarlierRunsReportIsNeitherListedNorSavedByARunThatWroteNone) {
    const auto dir = testing::TempDir::CopyOf(testing::EsolExampleDir());
    testing::WriteFile(*dir / kReportFileName, kEarlierReport);
    auto run = testing::MakeRun(dir->Path());
    bool started = true;
    {
        // Too little room for the report's header.
        testing::FileSizeLimit full(4);
        started = testing::RunWhole(*run, "esolA", kNoOptions);
    }
    EXPECT_FALSE(started);
    EXPECT_EQ(run->ReportWriteFailure,
              testing::ReportNotWritten(dir->Path(), "File too large") + " Nothing was computed.");

    std::vector<std::string> items;
    EXPECT_FALSE(ReadReportItems(*run, items));
    std::vector<std::string> expected = kUnwrittenLinesHeading;
    for (const std::string& line : testing::ReportHeader("esolA")) expected.push_back(line);
    EXPECT_EQ(items, ListedItems(expected));
    EXPECT_EQ(std::count(items.begin(), items.end(), kEarlierReportItem), 0);

    const ReportRenameResult quit = RenameReport(*run, "saved.rez");
    EXPECT_FALSE(quit.renamed);
    EXPECT_TRUE(quit.reportMissing);
    EXPECT_EQ(quit.reason, kNeverWritten);
    EXPECT_FALSE(fs::exists(fs::symlink_status(*dir / "saved.rez")));
    EXPECT_EQ(ReadFile(*dir / kReportFileName), kEarlierReport);
}

// An earlier run's report that the user made read-only is left as it was:
// the run may not write it, so it does not start, computes nothing and
// says why; the list and Quit do not take the earlier report either.  Run
// as a user without privileges, for whom the permission bits count; the
// checks that need the run are made in that user's process.
TEST(OwnReport, AReadOnlyEarlierReportIsLeftAsItWas) {
    const auto dir = testing::TempDir::CopyOf(testing::EsolExampleDir());
    fs::permissions(dir->Path(), fs::perms::all);  // that user may make files here
    testing::WriteFile(*dir / kReportFileName, kEarlierReport);
    const fs::perms readOnly =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(*dir / kReportFileName, readOnly);
    const std::set<std::string> namesBefore = testing::FileNamesIn(dir->Path());

    EXPECT_TRUE(testing::RunUnprivileged([&dir] {
        auto run = testing::MakeRun(dir->Path());
        bool held = true;
        const auto check = [&held](bool holds, const char* what) {
            if (!holds) std::fprintf(stderr, "does not hold: %s\n", what);
            held = held && holds;
        };
        check(!testing::RunWhole(*run, "esolA", kNoOptions), "the run does not start");
        check(
            run->ReportWriteFailure == testing::ReportNotWritten(dir->Path(), "Permission denied") +
                                           " Nothing was computed.",
            "the failure names the folder and the permission");
        std::vector<std::string> items;
        check(!ReadReportItems(*run, items), "the earlier report is not listed");
        std::vector<std::string> expected = kUnwrittenLinesHeading;
        for (const std::string& line : testing::ReportHeader("esolA")) expected.push_back(line);
        check(items == ListedItems(expected), "the list holds the kept header alone");
        const ReportRenameResult quit = RenameReport(*run, "saved.rez");
        check(!quit.renamed && quit.reportMissing && quit.reason == kNeverWritten,
              "Quit has no report to save");
        return held;
    }));

    EXPECT_EQ(ReadFile(*dir / kReportFileName), kEarlierReport);
    EXPECT_EQ(fs::status(*dir / kReportFileName).permissions() & fs::perms::all, readOnly);
    EXPECT_EQ(testing::FileNamesIn(dir->Path()), namesBefore);
}

}  // namespace
}  // namespace talmiro
