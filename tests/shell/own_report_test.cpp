// Whole headless runs of a copy of the esol example after which the
// report's name holds another file than the run's own report: a second
// name of the QSPR table or a link to a file outside the folder put there
// mid-run, another run's report made there afterwards, an earlier run's
// report that the run could not replace.  The results list shows, and
// Quit saves, only the report the run wrote: another file shown or saved
// in its place would pass off lines that are not this run's (the table's,
// another run's) as its result, and the save would take away the name of
// a file the user keeps.  What the run could not write is still listed, as
// the kept lines under their heading.

#include <gtest/gtest.h>

#include <algorithm>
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
#include "support/report_lines.h"
#include "support/test_files.h"
#include "support/whole_run.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;
using testing::kClosingRemark;
using testing::kNoOptions;
using testing::HoldsAsBefore;
using testing::kUnwrittenLinesHeading;
using testing::LastLines;
using testing::ListedItems;
using testing::ReadFile;

// The header line of examples/esol/esolA.
const std::string kTableHeader = "Molecule\tlogS";
// Another run's report, as the name may hold one; its file line is never
// this run's.
const std::string kEarlierReport = "\r\n     Program ZUDOVOZu\r\n     file: older\r\n";
const std::string kEarlierReportItem = "file: older";

const std::string kNotThisRunsFile =
    "The report rezultat.rez is no longer this run's file, so it cannot be saved.";
const std::string kNotARegularFile =
    "The report rezultat.rez is not a regular file, so it cannot be saved.";
const std::string kNeverWritten =
    "The report rezultat.rez could not be written, so it cannot be saved.";

// The items the results list shows of lines: each line split at its
// commas, each piece without the blanks and TABs at its ends.
std::vector<std::string> ItemsOf(const std::vector<std::string>& lines) {
    std::vector<std::string> items;
    for (const std::string& line : lines) {
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = line.find(',', start);
            std::string item =
                line.substr(start, comma == std::string::npos ? comma : comma - start);
            const std::size_t first = item.find_first_not_of(" \t");
            const std::size_t last = item.find_last_not_of(" \t");
            items.push_back(first == std::string::npos ? "" : item.substr(first, last - first + 1));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    return items;
}

// The kept lines under their heading, as the list shows them at its end;
// none when nothing was kept.
std::vector<std::string> KeptItems(const talmiro::Run& run) {
    if (run.UnwrittenReport.Empty()) return {};
    std::vector<std::string> lines = kUnwrittenLinesHeading;
    lines.insert(lines.end(), run.UnwrittenReport.lines.begin(), run.UnwrittenReport.lines.end());
    return ItemsOf(lines);
}

// What takes the report's name, mid-run or once the run has ended.
struct TakenCase {
    const char* what;
    // Puts the other file at the report's name; none: nothing changes.
    std::function<void(const fs::path& dir, const fs::path& outside)> change;
    bool afterTheRun;          // else as the classes are found
    std::string writeFailure;  // the reason the run gives for the blocks it kept; "": none kept
    std::string quitReason;    // "": the report is listed and saved
    std::string foreignItem;   // an item of the other file alone
};

const std::vector<TakenCase> kTakenCases = {
    {"nothing", nullptr, false, "", "", ""},
    {"a second name of the QSPR table",
     [](const fs::path& dir, const fs::path&) {
         fs::create_hard_link(dir / "esolA", dir / "esolA.second");
         fs::rename(dir / "esolA.second", dir / kReportFileName);
     },
     false, "It is an input of this run", kNotThisRunsFile, kTableHeader},
    {"a link to a report-like file outside the folder",
     [](const fs::path& dir, const fs::path& outside) {
         fs::create_symlink(outside / "other.rez", dir / "link.rez");
         fs::rename(dir / "link.rez", dir / kReportFileName);
     },
     false, "Not a regular file", kNotARegularFile, kEarlierReportItem},
    // As another run in the same folder makes its report: a file of one
    // name that is no input, which no block of this run is left to take.
    {"another report made in the folder after the run",
     [](const fs::path& dir, const fs::path&) {
         testing::WriteFile(dir / "other.new", kEarlierReport);
         fs::rename(dir / "other.new", dir / kReportFileName);
     },
     true, "", kNotThisRunsFile, kEarlierReportItem},
};

// The report's name taken by another file: the list shows the kept lines
// alone (the other file's lines never), Quit refuses, saying why, and
// makes nothing under the answer, and the other file is left as it was.
// With nothing changed the list shows the whole report and Quit renames
// it.
TEST(OwnReport, TheListAndQuitTakeOnlyTheReportTheRunWrote) {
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
        EXPECT_NE(run->StopFlag, 1);
        EXPECT_EQ(
            run->ReportWriteFailure,
            c.writeFailure.empty() ? "" : testing::ReportNotWritten(dir->Path(), c.writeFailure));
        std::vector<std::string> items;
        const bool listed = ReadReportItems(*run, items);

        if (c.quitReason.empty()) {
            const std::string report = ReadFile(*dir / kReportFileName);
            EXPECT_TRUE(listed);
            EXPECT_EQ(items, ItemsOf(testing::ReadCrLfLines(*dir / kReportFileName)));
            EXPECT_EQ(LastLines(items, kClosingRemark.size()), ListedItems(kClosingRemark));
            EXPECT_TRUE(RenameReport(*run, "saved.rez").renamed);
            EXPECT_TRUE(HoldsAsBefore(*dir / "saved.rez", report));
            EXPECT_FALSE(fs::exists(fs::symlink_status(*dir / kReportFileName)));
            continue;
        }
        EXPECT_FALSE(listed);
        EXPECT_EQ(items, KeptItems(*run));
        if (!c.writeFailure.empty()) {
            // The blocks from the change on are kept, the closing remark
            // last, under their heading.
            ASSERT_GE(items.size(), 2U);
            EXPECT_EQ(items[0], "");
            EXPECT_EQ(items[1], "These lines could not be written to the report during the run:");
            EXPECT_EQ(LastLines(items, kClosingRemark.size()), ListedItems(kClosingRemark));
        }
        EXPECT_EQ(std::count(items.begin(), items.end(), c.foreignItem), 0);

        const ReportRenameResult quit = RenameReport(*run, "saved.rez");
        EXPECT_FALSE(quit.renamed);
        EXPECT_TRUE(quit.reportMissing);
        EXPECT_EQ(quit.reason, c.quitReason);
        EXPECT_FALSE(fs::exists(fs::symlink_status(*dir / "saved.rez")));
        // What the name leads to is the other file, as it was.
        const bool tableThere = c.foreignItem == kTableHeader;
        EXPECT_TRUE(HoldsAsBefore(*dir / kReportFileName, tableThere ? table : kEarlierReport));
        EXPECT_TRUE(HoldsAsBefore(*dir / "esolA", table));
        EXPECT_EQ(fs::hard_link_count(*dir / "esolA"), tableThere ? 2U : 1U);
        EXPECT_EQ(ReadFile(outside / "other.rez"), kEarlierReport);
        EXPECT_EQ(testing::FileNamesIn(outside.Path()), std::set<std::string>{"other.rez"});
    }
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
