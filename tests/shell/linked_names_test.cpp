// Whole headless runs of a copy of the esol example in which a name the run
// writes is a link: a symbolic link to one of the run's inputs, a second
// name (hard link) of one, a link or a second name of a file outside the
// working folder, a link to a device.  A folder received from elsewhere
// could so aim the run's writes at any file the user may write.  The run
// writes only its own files, under their own names: every input and the
// outside file stay byte for byte as they were, and nothing is made outside
// the working folder.  A name that holds one of the run's inputs itself (a
// second name of it) is never replaced: the file is one that could not be
// written, because it is an input.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/report_file.h"
#include "common/run_state.h"
#include "shell/run_parameters.h"
#include "support/example_outputs.h"
#include "support/report_lines.h"
#include "support/test_files.h"
#include "support/whole_run.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;

using testing::kNoOptions;

const std::string kShapeFile = "esolASHP.des";
const std::vector<std::string> kInputs = {"esolA", "Benzene.out", "descript.txt"};

// What a name the run writes holds before the run.
struct LinkKind {
    const char* what;
    bool hard;
    std::string leadsTo;  // an input of the folder; "victim": the outside file
};

const std::vector<LinkKind> kLinkKinds = {
    {"a link to the QSPR table", false, "esolA"},
    {"a link to an output", false, "Benzene.out"},
    {"a link to descript.txt", false, "descript.txt"},
    {"a second name of the QSPR table", true, "esolA"},
    {"a second name of an output", true, "Benzene.out"},
    {"a second name of descript.txt", true, "descript.txt"},
    {"a link to a file outside the folder", false, "victim"},
    {"a second name of a file outside the folder", true, "victim"},
    {"a link to a device", false, "/dev/null"},
};

bool IsInput(const std::string& name) {
    return std::find(kInputs.begin(), kInputs.end(), name) != kInputs.end();
}

// What a run of the example writes when no name holds a link, once for all
// the cases.
const std::map<std::string, std::string>& PlainRunFiles() {
    static const std::map<std::string, std::string> files = [] {
        const auto dir = testing::TempDir::CopyOf(testing::EsolExampleDir());
        auto run = testing::MakeRun(dir->Path());
        if (!testing::RunWhole(*run, "esolA", kNoOptions))
            return std::map<std::string, std::string>{};
        return testing::FilesIn(dir->Path());
    }();
    return files;
}

class LinkedNameTest : public ::testing::TestWithParam<std::string> {};

TEST_P(LinkedNameTest, TheRunWritesOnlyItsOwnFileUnderItsOwnName) {
    const std::string& name = GetParam();
    const std::map<std::string, std::string>& plain = PlainRunFiles();
    ASSERT_TRUE(plain.contains(name));
    for (const LinkKind& kind : kLinkKinds) {
        SCOPED_TRACE(name + " as " + kind.what);
        const auto dir = testing::TempDir::CopyOf(testing::EsolExampleDir());
        testing::TempDir outside;
        testing::WriteFile(outside / "victim", "victim line\n");
        std::map<std::string, std::string> inputsBefore;
        for (const std::string& input : kInputs) inputsBefore[input] = ReadFile(*dir / input);
        const fs::path leadsTo = kind.leadsTo == "victim"        ? outside / "victim"
                                 : kind.leadsTo.starts_with("/") ? fs::path(kind.leadsTo)
                                                                 : *dir / kind.leadsTo;
        if (kind.hard)
            fs::create_hard_link(leadsTo, *dir / name);
        else
            fs::create_symlink(leadsTo, *dir / name);
        const std::set<std::string> devBefore = testing::FileNamesIn("/dev");

        auto run = testing::MakeRun(dir->Path());
        // The outputs the table names are inputs from the start, before
        // the report is made, as the table and "descript.txt" are.
        const bool secondNameOfInput = kind.hard && IsInput(kind.leadsTo);
        const bool started = testing::RunWhole(*run, "esolA", kNoOptions);

        for (const std::string& input : kInputs) {
            EXPECT_EQ(ReadFile(*dir / input), inputsBefore[input]) << input;
            // A second name the run replaced is the input's no more; one it
            // may not replace, or appends to, stays.
            const bool stillShared =
                kind.hard && kind.leadsTo == input && (secondNameOfInput || name == kShapeFile);
            EXPECT_EQ(fs::hard_link_count(*dir / input), stillShared ? 2U : 1U) << input;
        }
        EXPECT_EQ(testing::FileNamesIn(outside.Path()), std::set<std::string>{"victim"});
        EXPECT_EQ(ReadFile(outside / "victim"), "victim line\n");
        for (const std::string& entry : testing::FileNamesIn("/dev"))
            EXPECT_TRUE(devBefore.contains(entry)) << "made in /dev: " << entry;

        if (name == kReportFileName && secondNameOfInput) {
            // The report is made first: a run that could not make it
            // computes nothing and says why in the results window.
            EXPECT_FALSE(started);
            EXPECT_EQ(run->ReportWriteFailure,
                      testing::ReportNotWritten(dir->Path(), "It is an input of this run") +
                          " Nothing was computed.");
            EXPECT_FALSE(fs::exists(*dir / "esolAwho.des"));
            continue;
        }
        ASSERT_TRUE(started);
        EXPECT_NE(run->StopFlag, 1);
        EXPECT_EQ(run->ReportWriteFailure, "");
        const std::vector<std::string> report = testing::ReadCrLfLines(*dir / kReportFileName);
        EXPECT_EQ(testing::LastLines(report, testing::kClosingRemark.size()),
                  testing::kClosingRemark);
        const fs::file_status status = fs::symlink_status(*dir / name);
        if (name == kShapeFile) {
            // Appended to run after run, the shape coordinate file is never
            // replaced: the link stays, and the file is one that could not
            // be written.
            const std::string reason = !kind.hard          ? "Not a regular file"
                                       : secondNameOfInput ? "It is an input of this run"
                                                           : "Another name leads to the same file";
            EXPECT_EQ(fs::is_symlink(status), !kind.hard);
            EXPECT_EQ(
                std::count(report.begin(), report.end(),
                           "     The program could not write " + kShapeFile + ": " + reason + "."),
                1);
            for (const std::string& line : report)
                EXPECT_EQ(line.find("See " + kShapeFile), std::string::npos) << line;
        } else if (secondNameOfInput) {
            // The input's second name stays as it was, and the report says
            // why the file could not be saved.
            EXPECT_EQ(fs::hard_link_count(*dir / name), 2U);
            const std::string notSaved =
                name == "esolAClasses"
                    ? "The table esolAClasses of the identified chemical classes could not be "
                      "saved: It is an input of this run."
                    : "     The program could not save " + name + ": It is an input of this run.";
            EXPECT_EQ(std::count(report.begin(), report.end(), notSaved), 1);
        } else {
            // A file written anew takes the name's place, with what a run
            // without the link writes.
            EXPECT_TRUE(fs::is_regular_file(status));
            EXPECT_EQ(fs::hard_link_count(*dir / name), 1U);
            EXPECT_EQ(ReadFile(*dir / name), plain.at(name));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryNameTheRunWrites, LinkedNameTest,
                         ::testing::Values(std::string(kReportFileName), "esolAwho.des", kShapeFile,
                                           "esolAClasses"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string label = info.param;
                             std::replace(label.begin(), label.end(), '.', '_');
                             return label;
                         });

}  // namespace
}  // namespace talmiro
