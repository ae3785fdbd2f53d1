#include "shell/pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/fragment_tables.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "mopac/reference_alignment.h"
#include "shell/mopac_precheck.h"
#include "shell/qspr_table.h"
#include "shell/report_saving.h"
#include "shell/run_parameters.h"
#include "shell/run_setup.h"
#include "support/hand_over_watcher.h"
#include "support/report_lines.h"
#include "support/run_tables.h"
#include "support/test_files.h"
#include "support/type_code_list.h"
#include "support/whole_run.h"

namespace talmiro {
namespace {

using testing::ReadCrLfLines;
using testing::ReadFile;
using testing::ReportHeader;
using testing::TempDir;
using testing::WriteFile;
namespace fs = std::filesystem;

const std::string kRealOutput = std::string(TALMIRO_FIXTURES_DIR) + "/legacy-pm6/1-Propanol.out";
const std::string kOtherMethodOutput =
    std::string(TALMIRO_FIXTURES_DIR) + "/legacy-bad/pm7_method.out";
const std::string kIncompleteOutput = "some text\n CYCLE: 1\n";

const std::vector<std::string> kWrongMopacHead = {
    "",
    "     A T T E N T I O N !",
    "",
    "     Program cannot proceed to descriptors` calculations because of",
    "     wrong MOPAC analysis for certain molecules (see below).",
    ""};

// The name of a molecule the pre-check lists, on a line of its own, and
// under it why its output cannot be read.
std::vector<std::string> Listed(const std::string& name, const std::vector<std::string>& why) {
    std::vector<std::string> lines{name};
    lines.insert(lines.end(), why.begin(), why.end());
    return lines;
}

// An output that did not run to its end: only computing it again cures it.
std::vector<std::string> WithoutEndMarker(const std::string& name) {
    return {"     Its output " + name + ".out ends without its == MOPAC DONE == line:",
            "     its MOPAC analysis did not run to its end; repeat it."};
}

// An output not in the layout read: the line where that layout has its
// method line, as written, and the version its banner names.
std::vector<std::string> OfAnotherLayout(const std::string& name, const std::string& lineNumber,
                                         const std::string& line, const std::string& version) {
    return {
        "     Its output " + name + ".out is not in the MOPAC output layout that TALMIRO reads:",
        "     its line " + lineNumber +
            " is not a method line such as \"PM6 CALCULATION RESULTS\":",
        "     \"" + line + "\"", "     The output was written by " + version + "."};
}

// Said once after the outputs of another layout.
const std::vector<std::string> kLayoutAdvice = {
    "     TALMIRO reads the method line as the 15th line of an output; a comma ends a line there "
    "as a line end does.",
    "     See \"Which MOPAC outputs\" in the README of TALMIRO."};

// Line 15 of both outputs of MOPAC 22 (`sed -n 15p`), where the layout read
// has its method line; the banner of each names "MOPAC v22.0.6".
const std::string kMopac22Line15 = " *  T=         - A TIME OF 172800.0 SECONDS REQUESTED";
const std::string kMopac22Outputs[] = {
    std::string(TALMIRO_FIXTURES_DIR) + "/legacy-bad/ethanol_pm6_mopac22.out",
    std::string(TALMIRO_FIXTURES_DIR) + "/legacy-bad/unconverted_mopac22.out"};

// A working directory with a table of calibration molecules c1..cN (property
// 0.5 * i) and prediction molecules p1..pM, a "descript.txt" of 470 names
// ("d1 first", "d2 ...") and, for every molecule, a copy of a real output.
class PipelineTest : public ::testing::Test {
protected:
    void MakeTable(int calibration, int prediction) {
        std::string table = "Molecule\tlogS\n";
        for (int i = 1; i <= calibration; ++i) {
            const std::string name = "c" + std::to_string(i);
            table += name + "\t" + std::to_string(i) + ".5\n";
            names_.push_back(name);
        }
        for (int i = 1; i <= prediction; ++i) {
            const std::string name = "p" + std::to_string(i);
            table += name + " ?\n";
            names_.push_back(name);
        }
        WriteFile(dir_ / "tab", table);
        const std::string output = ReadFile(kRealOutput);
        for (const std::string& name : names_) WriteFile(dir_ / (name + ".out"), output);
        std::string descript;
        for (int i = 1; i <= 470; ++i)
            descript += "n" + std::to_string(i) + " name of a column\r\n";
        WriteFile(dir_ / "descript.txt", descript);
    }

    // The OK of the table and options windows, for a test that steps in
    // before the pipeline or instead of it.
    void Start(ProgressSurface* progress = nullptr) {
        if (progress) run_->Progress = progress;
        run_->TableFileName = "tab";
        ASSERT_TRUE(StartRun(*run_));
        StoreOptions(*run_, testing::kNoOptions);
    }

    // The OK of the table and options windows, then the pipeline.
    void RunAll(ProgressSurface* progress = nullptr) {
        if (progress) run_->Progress = progress;
        ASSERT_TRUE(testing::RunWhole(*run_, "tab", testing::kNoOptions));
    }

    std::vector<std::string> Report() const { return ReadCrLfLines(dir_ / kReportFileName); }

    TempDir dir_;
    std::unique_ptr<talmiro::Run> run_ = testing::MakeRun(dir_.Path());
    std::vector<std::string> names_;
};

TEST_F(PipelineTest, ACompleteRunFillsNamesAndPropertiesRowByRow) {
    MakeTable(3, 2);
    RunAll();
    EXPECT_NE(run_->StopFlag, 1);
    const std::vector<std::string> report = Report();
    ASSERT_GE(report.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(report.begin(), report.begin() + 6), ReportHeader("tab"));
    for (const std::string& line : report)
        EXPECT_EQ(line.find("A T T E N T I O N"), std::string::npos);

    const auto& table = run_->DescriptorTable;
    for (long row = 1; row <= 5; ++row)
        EXPECT_EQ(table(row, kMoleculeNameColumn).Text(),
                  names_[static_cast<std::size_t>(row - 1)]);
    EXPECT_EQ(table(1, kPropertyColumn).Text(), "1.5");
    EXPECT_EQ(table(3, kPropertyColumn).Text(), "3.5");
    EXPECT_DOUBLE_EQ(table(3, kPropertyColumn).Number(), 3.5);
    EXPECT_TRUE(table(4, kPropertyColumn).IsEmpty());
    EXPECT_TRUE(table(6, kMoleculeNameColumn).IsEmpty());
    EXPECT_EQ(run_->PilotMolecule, "c1");
    EXPECT_FALSE(run_->Run3DStage);
    EXPECT_EQ(run_->OverlappedAtomCount, 1);
    // Rounded up to the unused columns; without the 3-D stage nothing wrote
    // the grid columns and the rounding left them, so they hold nothing.
    EXPECT_EQ(table(5, kLastUnusedColumn).Number(), 0.0001);
    for (long row = 1; row <= 5; ++row)
        for (long column = kFirstGridColumn; column <= kLastGridColumn; ++column)
            ASSERT_TRUE(table(row, column).IsEmpty()) << row << " " << column;
}

TEST_F(PipelineTest, RowZeroNamesTheColumns) {
    MakeTable(2, 1);
    // Items 2 to 4 in UTF-8: "αβγδ" gives "αβγ", "ab€cd" "ab€", and "é", of
    // one character, stays whole.
    std::string descript =
        "n1 name of a column\r\n\xCE\xB1\xCE\xB2\xCE\xB3\xCE\xB4\r\n"
        "ab\xE2\x82\xAC"
        "cd\r\n\xC3\xA9\r\n";
    for (int i = 5; i <= 470; ++i) descript += "n" + std::to_string(i) + " name of a column\r\n";
    WriteFile(dir_ / "descript.txt", descript);
    RunAll();
    const auto& names = run_->DescriptorTable;
    EXPECT_EQ(names(0, 1).Text(), "n1 ");  // the first three characters of "n1 name of a column"
    EXPECT_EQ(names(0, 2).Text(), "\xCE\xB1\xCE\xB2\xCE\xB3");
    EXPECT_EQ(names(0, 3).Text(), "ab\xE2\x82\xAC");
    EXPECT_EQ(names(0, 4).Text(), "\xC3\xA9");
    EXPECT_EQ(names(0, 99).Text(), "n99");
    EXPECT_EQ(names(0, 470).Text(), "n47");
    for (long c : {0L, 471L, 472L, 473L, 474L}) EXPECT_TRUE(names(0, c).IsEmpty()) << c;
    const std::pair<long, const char*> grid[] = {{475, "M1"},   {599, "M125"}, {600, "P1"},
                                                 {725, "A1"},   {850, "R1"},   {975, "F1"},
                                                 {1099, "F125"}};
    for (const auto& [column, name] : grid) EXPECT_EQ(names(0, column).Text(), name);
    EXPECT_EQ(names(0, kPropertyColumn).Text(), "logS");
}

TEST_F(PipelineTest, ProgressLinesContinueOnEveryTenthRowAndTheWindowClearsPast8600) {
    MakeTable(12, 8);
    RecordingProgress window(240);
    RunAll(&window);
    ASSERT_NE(run_->StopFlag, 1);

    using Kind = RecordingProgress::Call::Kind;
    const auto& calls = window.Calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, Kind::Position);
    EXPECT_EQ(calls[0].x, 2750);
    EXPECT_EQ(calls[0].y, 2750);
    EXPECT_EQ(calls[1].kind, Kind::Print);
    EXPECT_EQ(calls[1].text, "           Checking the MOPAC analysis results...");
    EXPECT_EQ(calls[1].x, 2750);

    // After the pass clears the window, each molecule takes two lines of 240
    // twips: after 18 molecules the position is 8640, past 8600, so the
    // window is cleared once more just before the 19th.
    // The descriptor screening's banner (a cleared window, ten empty lines
    // and its line) ends the progress of the passes.
    std::size_t bannerClear = calls.size();
    for (std::size_t i = 13; i < calls.size(); ++i)
        if (calls[i].text == "            THE COMPUTATION OF DESCRIPTORS / logS CORRELATIONS ...")
            bannerClear = i - 11;
    ASSERT_LT(bannerClear, calls.size());
    EXPECT_EQ(calls[bannerClear].kind, Kind::Clear);
    std::vector<std::string> printed;
    std::vector<std::size_t> clearsBeforeMolecule;
    for (std::size_t i = 2; i < bannerClear; ++i) {
        if (calls[i].kind == Kind::Clear) clearsBeforeMolecule.push_back(printed.size() / 2 + 1);
        if (calls[i].kind == Kind::Print) printed.push_back(calls[i].text);
    }
    EXPECT_EQ(clearsBeforeMolecule, (std::vector<std::size_t>{1, 19}));
    ASSERT_EQ(printed.size(), 40u);
    const std::string continuation = "      computation of the WM descriptors ...";
    for (std::size_t row = 1; row <= 20; ++row) {
        EXPECT_EQ(printed[2 * row - 2], "");
        std::string expected = "           Analyzing the molecule " + names_[row - 1];
        if (row % 10 == 0) expected += continuation;
        EXPECT_EQ(printed[2 * row - 1], expected) << row;
    }
}

TEST_F(PipelineTest, OutputsWithoutTheEndMarkerStopTheRunBeforeAnyMolecule) {
    MakeTable(7, 3);
    for (const char* name : {"c2", "c6", "p3"})
        WriteFile(dir_ / (std::string(name) + ".out"), kIncompleteOutput);
    RunAll();
    std::vector<std::string> expected = ReportHeader("tab");
    expected.insert(expected.end(), kWrongMopacHead.begin(), kWrongMopacHead.end());
    for (const char* name : {"c2", "c6", "p3"}) {
        const std::vector<std::string> listed = Listed(name, WithoutEndMarker(name));
        expected.insert(expected.end(), listed.begin(), listed.end());
    }
    EXPECT_EQ(Report(), expected);
    EXPECT_EQ(run_->WrongMopacCount, 3);
    EXPECT_TRUE(run_->DescriptorTable(1, kMoleculeNameColumn).IsEmpty());
    EXPECT_TRUE(run_->DescriptorTable(0, 1).IsEmpty());  // no set-up ran
}

// Every output the passes could not read is listed, each under its name
// with the true reason: one run names them all, and only an output that did
// not run to its end is to be computed again.
TEST_F(PipelineTest, ThePreCheckNamesEveryOutputItCannotReadWithWhy) {
    MakeTable(7, 2);
    struct Case {
        const char* name;
        std::function<void(const fs::path& output)> make;
        std::vector<std::string> why;
    };
    // An example's output whose banner lost its comma: line 15 now stands
    // where the layout has its method line (line 14 with the comma).
    std::string commaDeleted = ReadFile(kRealOutput);
    const std::size_t comma = commaDeleted.find("V22.0.6, REWRITTEN");
    ASSERT_NE(comma, std::string::npos);
    commaDeleted.erase(comma + 7, 1);
    const std::vector<Case> cases = {
        {"c1",
         [](const fs::path& output) { fs::remove(output); },
         {"     Its output c1.out is not in the folder."}},
        {"c2",
         [this](const fs::path& output) { fs::rename(output, dir_ / "C2.out"); },
         {"     Its output c2.out is not in the folder; C2.out there differs from that name in "
          "the case of letters only."}},
        {"c3",
         [](const fs::path& output) {
             fs::remove(output);
             fs::create_directory(output);
         },
         {"     Its output c3.out cannot be opened: Not a regular file."}},
        {"c5", [](const fs::path& output) { WriteFile(output, kIncompleteOutput); },
         WithoutEndMarker("c5")},
        {"c6", [](const fs::path& output) { WriteFile(output, ""); }, WithoutEndMarker("c6")},
        {"c7",
         [](const fs::path& output) {
             fs::copy_file(kMopac22Outputs[0], output, fs::copy_options::overwrite_existing);
         },
         OfAnotherLayout("c7", "15", kMopac22Line15, "MOPAC v22.0.6")},
        {"p2", [&commaDeleted](const fs::path& output) { WriteFile(output, commaDeleted); },
         OfAnotherLayout("p2", "15", std::string(55, ' ') + "(CONVERTED LAYOUT)", "MOPAC V22.0.6")},
    };
    std::vector<std::string> expected = ReportHeader("tab");
    expected.insert(expected.end(), kWrongMopacHead.begin(), kWrongMopacHead.end());
    for (const Case& c : cases) {
        c.make(dir_ / (std::string(c.name) + ".out"));
        const std::vector<std::string> listed = Listed(c.name, c.why);
        expected.insert(expected.end(), listed.begin(), listed.end());
    }
    expected.insert(expected.end(), kLayoutAdvice.begin(), kLayoutAdvice.end());
    RunAll();
    EXPECT_EQ(Report(), expected);
    EXPECT_EQ(run_->WrongMopacCount, 7);
    EXPECT_TRUE(run_->DescriptorTable(0, 1).IsEmpty());  // no set-up ran
}

// An output that the user who runs the program may not read: the system's
// reason.  As root every file may be read, so the pre-check runs as a user
// without privileges.
TEST_F(PipelineTest, AnOutputNoOneMayReadIsNamedWithTheSystemsReason) {
    MakeTable(3, 0);
    fs::permissions(dir_.Path(), fs::perms::all);
    fs::permissions(dir_ / "c2.out", fs::perms::none);
    Start();
    EXPECT_TRUE(testing::RunUnprivileged([this] {
        CheckMopacOutputs(*run_);
        return run_->WrongMopacCount == 1;
    }));
    std::vector<std::string> expected = ReportHeader("tab");
    expected.insert(expected.end(), kWrongMopacHead.begin(), kWrongMopacHead.end());
    expected.insert(expected.end(),
                    {"c2", "     Its output c2.out cannot be opened: Permission denied."});
    EXPECT_EQ(Report(), expected);
}

// Outputs of today's MOPAC all have their end marker, and the first pass
// would refuse the first alone: the pre-check names all five in one run.
TEST_F(PipelineTest, FiveOutputsOfAnotherLayoutAreNamedInOneRun) {
    MakeTable(6, 2);
    const std::vector<std::pair<std::string, int>> mopac22 = {
        {"c1", 0}, {"c2", 1}, {"c4", 0}, {"c6", 1}, {"p2", 0}};
    std::vector<std::string> expected = ReportHeader("tab");
    expected.insert(expected.end(), kWrongMopacHead.begin(), kWrongMopacHead.end());
    for (const auto& [name, output] : mopac22) {
        fs::copy_file(kMopac22Outputs[output], dir_ / (name + ".out"),
                      fs::copy_options::overwrite_existing);
        const std::vector<std::string> listed =
            Listed(name, OfAnotherLayout(name, "15", kMopac22Line15, "MOPAC v22.0.6"));
        expected.insert(expected.end(), listed.begin(), listed.end());
    }
    expected.insert(expected.end(), kLayoutAdvice.begin(), kLayoutAdvice.end());
    RunAll();
    EXPECT_EQ(Report(), expected);
    EXPECT_EQ(run_->WrongMopacCount, 5);
}

// Fifty are named, each with why; the others are counted, so that the user
// knows the list is not all.
TEST_F(PipelineTest, SixtyIncompleteOutputsListTheFirstFifty) {
    MakeTable(60, 0);
    for (const std::string& name : names_) WriteFile(dir_ / (name + ".out"), kIncompleteOutput);
    RunAll();
    std::vector<std::string> expected = ReportHeader("tab");
    expected.insert(expected.end(), kWrongMopacHead.begin(), kWrongMopacHead.end());
    for (std::size_t k = 0; k < 50; ++k) {
        const std::vector<std::string> listed = Listed(names_[k], WithoutEndMarker(names_[k]));
        expected.insert(expected.end(), listed.begin(), listed.end());
    }
    expected.push_back(
        "     The outputs of 10 more molecules cannot be read either; only the first 50 are "
        "named.");
    EXPECT_EQ(Report(), expected);
    EXPECT_EQ(run_->WrongMopacCount, 50);
}

// An output of a line ending "*" is not pre-checked; the first pass that
// finds it missing tells that, and asks for no computation.
TEST_F(PipelineTest, AnUncheckedLinesMissingOutputIsToldWhy) {
    MakeTable(3, 0);
    WriteFile(dir_ / "tab", "Molecule logS\nc1 1.5\nc2 2.5 *\nc3 3.5\n");
    fs::rename(dir_ / "c2.out", dir_ / "C2.OUT");
    RunAll();
    EXPECT_EQ(run_->WrongMopacCount, 0);
    EXPECT_EQ(run_->StopFlag, 1);
    EXPECT_EQ(testing::LastLines(Report(), 5),
              testing::AttentionBlock(
                  {"     Regarding c2 molecule ...",
                   "     Its output c2.out is not in the folder; C2.OUT there differs from that "
                   "name in the case of letters only."}));
}

TEST_F(PipelineTest, AnUncheckedLineIsNotOpenedButNamedInThePairClassTable) {
    WriteFile(dir_ / "tab", "Molecule logS\nc1 1.5\nc2 2.5 *\nc3 3.5\n");
    // c2.out does not exist at all: the unchecked line is not looked at.
    // The others hold their method line where the layout read has it.
    const std::string head = std::string(14, '\n') + "PM6 CALCULATION RESULTS\n";
    WriteFile(dir_ / "c1.out", head + "== MOPAC DONE ==\n");
    WriteFile(dir_ / "c3.out", head + "text\n   == MOPAC DONE == and more\n");
    Start();
    CheckMopacOutputs(*run_);
    EXPECT_EQ(run_->WrongMopacCount, 0);
    EXPECT_EQ(Report(), ReportHeader("tab"));
    const auto& pairs = run_->PairClassDistanceTable;
    EXPECT_EQ(pairs.LastRow(), 3);
    EXPECT_EQ(pairs(2, 0).Text(), "c2");
    EXPECT_EQ(pairs(3, 0).Text(), "c3");
    EXPECT_EQ(pairs(1, 275).Number(), 0.0);
    EXPECT_FALSE(pairs(1, 275).IsEmpty());
    // Headers: statistic, then the labels of the two classes.
    const std::pair<long, const char*> headers[] = {
        {1, "numCC"}, {5, "maxCC"}, {6, "numCX"}, {50, "maxCPH"}, {51, "numXX"}, {275, "maxPHPH"}};
    for (const auto& [column, name] : headers) EXPECT_EQ(pairs(0, column).Text(), name);
    EXPECT_EQ(run_->FormulaElementCounts.LastColumn(), 14);
    EXPECT_EQ(run_->BondIndexClassCounts.LastColumn(), 6);
    EXPECT_EQ(run_->ChargeClassCounts(3, 14).Number(), 0.0);
}

// Each output is read whole, and thousands take a tenth of a second and
// more: the window gets control before the first output and after every
// one.  Here every output lacks its end marker, so the count of those
// found tells how far the check has gone.
TEST_F(PipelineTest, ThePreCheckHandsOverToTheWindowAfterEveryOutput) {
    MakeTable(6, 2);
    for (const std::string& name : names_) WriteFile(dir_ / (name + ".out"), kIncompleteOutput);
    testing::HandOverWatcher<long> window(
        [this] { return static_cast<long>(run_->WrongMopacCount); });
    Start(&window);
    CheckMopacOutputs(*run_);
    EXPECT_EQ(window.seen, (std::vector<long>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

// At 3000 molecules each work table of a hundred columns and more takes up
// to a few tens of milliseconds to dimension and fill: between two
// hand-overs to the window the pre-check and the set-up dimension at most
// one of them.
TEST_F(PipelineTest, ThePreCheckAndTheSetUpHandOverBetweenTheirLargeTables) {
    MakeTable(3, 1);
    const auto dimensioned = [this] {
        long count = 0;
        for (const Table2<Cell>* table :
             {&run_->PairClassDistanceTable, &run_->FragmentPercents, &run_->FragmentCounts,
              &run_->TypeCounts, &run_->QscTable})
            count += table->LastRow() >= 0 ? 1 : 0;
        return count;
    };
    testing::HandOverWatcher<long> window(dimensioned);
    Start(&window);
    std::vector<long> seen = {dimensioned()};
    CheckMopacOutputs(*run_);
    ASSERT_EQ(run_->WrongMopacCount, 0);
    PrepareRun(*run_);
    ASSERT_NE(run_->StopFlag, 1);
    seen.insert(seen.end(), window.seen.begin(), window.seen.end());
    seen.push_back(dimensioned());
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 5);
    for (std::size_t k = 1; k < seen.size(); ++k) EXPECT_LE(seen[k] - seen[k - 1], 1) << k;
}

// The end marker is an item that begins with it, after its blanks; an
// output that holds none did not run to its end.  Each case follows a
// method line where the layout read has it.
TEST(MopacDoneMarker, RecognisedAtTheStartOfAnItemOnly) {
    TempDir dir;
    struct Case {
        const char* content;
        bool found;
    };
    const Case cases[] = {
        {" == MOPAC DONE ==\r\n", true},
        {"\t\t== MOPAC DONE ==", true},
        {"a,  == MOPAC DONE ==\n", true},  // after a comma an item begins
        {"x == MOPAC DONE ==\n", false},
        {"== MOPAC DONE =\n", false},
        {"", false},
    };
    const std::string head = std::string(14, '\n') + "PM6 CALCULATION RESULTS\n";
    FolderNames names(dir.Path());
    for (const Case& c : cases) {
        WriteFile(dir / "m.out", head + c.content);
        const OutputFault fault = PreCheckOutput(dir / "m.out", FileRules{}, names);
        EXPECT_EQ(fault.reasons, c.found ? std::vector<std::string>{} : WithoutEndMarker("m"))
            << c.content;
    }
}

TEST_F(PipelineTest, AMissingOrShortNameFileStopsTheRunBeforeAnyMolecule) {
    struct Case {
        bool present;
        int names;
        const char* problem;
    };
    const Case cases[] = {
        {false, 0, "     The descriptor name file descript.txt cannot be read."},
        {true, 469, "     The descriptor name file descript.txt holds 469 names; it needs 470."},
    };
    for (const Case& c : cases) {
        TempDir dir;
        auto run = testing::MakeRun(dir.Path());
        WriteFile(dir / "tab", "Molecule logS\nc1 1.5\nc2 2.5\n");
        WriteFile(dir / "c1.out", ReadFile(kRealOutput));
        WriteFile(dir / "c2.out", ReadFile(kRealOutput));
        if (c.present)
            WriteFile(dir / "descript.txt", std::string(static_cast<std::size_t>(c.names), '\n'));
        run->TableFileName = "tab";
        ASSERT_TRUE(StartRun(*run));
        RunPipeline(*run);
        std::vector<std::string> expected = ReportHeader("tab");
        expected.insert(expected.end(),
                        {"", "     A T T E N T I O N !", "", c.problem,
                         "     Put the 470 descriptor names one per line into descript.txt in the "
                         "working directory."});
        EXPECT_EQ(ReadCrLfLines(dir / kReportFileName), expected);
        EXPECT_TRUE(run->DescriptorTable(1, kMoleculeNameColumn).IsEmpty());
    }
}

TEST_F(PipelineTest, AMoleculeThatStopsTheRunEndsItAtOnce) {
    MakeTable(4, 2);
    WriteFile(dir_ / "c2.out", ReadFile(kOtherMethodOutput));
    RecordingProgress window;
    RunAll(&window);
    EXPECT_EQ(run_->StopFlag, 1);
    const std::vector<std::string> report = Report();
    std::vector<std::string> expected = ReportHeader("tab");
    expected.insert(expected.end(),
                    {"", "     A T T E N T I O N !", "", "     Regarding c2 molecule ...",
                     "     This molecule is not analyzed by AM1 / PM3 / PM6 method.",
                     "     You must repeat the MOPAC analysis for this molecule."});
    EXPECT_EQ(report, expected);
    EXPECT_EQ(run_->DescriptorTable(2, kMoleculeNameColumn).Text(), "c2");
    EXPECT_TRUE(run_->DescriptorTable(2, kPropertyColumn).IsEmpty());
    EXPECT_TRUE(run_->DescriptorTable(3, kMoleculeNameColumn).IsEmpty());
    EXPECT_TRUE(run_->DescriptorTable(5, kMoleculeNameColumn).IsEmpty());  // no prediction pass
    EXPECT_EQ(run_->MoleculeIndex, 2);
    EXPECT_EQ(window.Calls().back().text, "           Analyzing the molecule c2");
}

TEST_F(PipelineTest, AProgramFaultEndsTheRunWithAnInternalErrorBlock) {
    MakeTable(2, 0);
    Start();
    // An impossible state: more table lines than molecules counted.
    run_->CalibrationCount = 1;
    RunPipeline(*run_);
    const std::vector<std::string> report = Report();
    ASSERT_EQ(report.size(), 11u);
    EXPECT_EQ(
        report[9],
        "     Internal error: PairClassDistanceTable(2; 0) lies outside its bounds (0..1; 0..275)");
}

// Stands in for the writers of the indicator columns, which fill them during the molecule
// passes: once the last molecule's line is printed, the next window call other than a repaint
// comes after its descriptors and before anything later in the run, the rounding included (it
// prints its banner first).  There every row gets its counts, zeros written as zeros.
class IndicatorFillingWindow : public RecordingProgress {
public:
    IndicatorFillingWindow(talmiro::Run& run, const std::string& lastMolecule)
        : run_(run), lastMoleculeLine_("           Analyzing the molecule " + lastMolecule) {}

    void SetCaption(const std::string& caption) override {
        FillOnceAfterThePasses();
        RecordingProgress::SetCaption(caption);
    }
    void Clear() override {
        FillOnceAfterThePasses();
        RecordingProgress::Clear();
    }
    void SetPosition(int xTwips, int yTwips) override {
        FillOnceAfterThePasses();
        RecordingProgress::SetPosition(xTwips, yTwips);
    }
    void PrintLine(const std::string& text) override {
        FillOnceAfterThePasses();
        if (text == lastMoleculeLine_) passesEnding_ = true;
        RecordingProgress::PrintLine(text);
    }

private:
    void FillOnceAfterThePasses() {
        if (!passesEnding_ || filled_) return;
        filled_ = true;
        const long rows = run_.CalibrationCount + run_.PredictionCount;
        for (long row = 1; row <= rows; ++row)
            for (long column : {7, 8, 9, 10, 12, 29, 30, 38, 41, 42, 44, 54, 196})
                testing::SetDescriptorCell(run_, row, column, 0);
        testing::SetDescriptorCell(run_, 2, 29, 1);   // c2: one O-H bond
        testing::SetDescriptorCell(run_, 3, 8, 1);    // c3: one chlorine atom
        testing::SetDescriptorCell(run_, 5, 196, 6);  // p2: a carbon-only aromatic ring
    }

    talmiro::Run& run_;
    std::string lastMoleculeLine_;
    bool passesEnding_ = false;
    bool filled_ = false;
};

// The classification counts features by testing for zero, so it must read the table before the
// rounding turns every 0 into 0.0001: read after it, every molecule would show every feature
// (class 144).  While the rounding is not in place yet this test passes either way; once it
// rounds, it tells the two orders apart.
TEST_F(PipelineTest, TheClassesAreReadFromTheZerosOfTheUnroundedTable) {
    MakeTable(3, 2);
    IndicatorFillingWindow window(*run_, "p2");
    RunAll(&window);
    ASSERT_NE(run_->StopFlag, 1);

    EXPECT_EQ(ReadFile(dir_ / "tabClasses"),
              "Cases\tProperty\tClass\r\n"
              "c1\t1.5\t1\r\n"
              "p1\t?\t1\r\n"
              "\r\n"
              "c3\t3.5\t5\r\n"
              "\r\n"
              "p2\t?\t17\r\n"
              "\r\n"
              "c2\t2.5\t49\r\n");
    // Class 1 (c = 1, p = 1) scores sqrt(2), more than any other group.
    EXPECT_EQ(ReadFile(dir_ / "t11"), "Cases\tProperty\r\nc1\t1.5\r\np1\t?\r\n");
    const std::vector<std::string> notice = {
        "",
        "",
        "ATTENTION!",
        "The saved table tabClasses includes the identified chemical classes",
        "in the original database.",
        "",
        "The new QSPR table t11 includes the largest chemical class",
        "in the original database.",
        ""};
    const std::vector<std::string> report = Report();
    EXPECT_NE(std::search(report.begin(), report.end(), notice.begin(), notice.end()),
              report.end());

    std::vector<std::string> captions;
    for (const auto& call : window.Calls())
        if (call.kind == RecordingProgress::Call::Kind::Caption) captions.push_back(call.text);
    const auto first =
        std::find(captions.begin(), captions.end(), "The classification of the molecule c1");
    ASSERT_LE(first + 6, captions.end());
    EXPECT_EQ(std::vector<std::string>(first, first + 6),
              (std::vector<std::string>{
                  "The classification of the molecule c1", "The classification of the molecule c2",
                  "The classification of the molecule c3", "The classification of the molecule p1",
                  "The classification of the molecule p2", "Wait few minutes ..."}));
}

// A molecule of the prediction pass that stops the run ends it there: no
// later prediction molecule is read and no step after the passes runs.
TEST_F(PipelineTest, AStopInThePredictionPassEndsTheRunThere) {
    MakeTable(3, 3);
    WriteFile(dir_ / "p2.out", ReadFile(kOtherMethodOutput));
    RunAll();
    EXPECT_EQ(run_->StopFlag, 1);
    std::vector<std::string> expected = ReportHeader("tab");
    expected.insert(expected.end(),
                    {"", "     A T T E N T I O N !", "", "     Regarding p2 molecule ...",
                     "     This molecule is not analyzed by AM1 / PM3 / PM6 method.",
                     "     You must repeat the MOPAC analysis for this molecule."});
    EXPECT_EQ(Report(), expected);
    EXPECT_EQ(run_->DescriptorTable(4, kMoleculeNameColumn).Text(), "p1");
    EXPECT_EQ(run_->DescriptorTable(4, 1).Number(), 12.0);
    EXPECT_EQ(run_->DescriptorTable(5, kMoleculeNameColumn).Text(), "p2");
    EXPECT_TRUE(run_->DescriptorTable(6, kMoleculeNameColumn).IsEmpty());
    EXPECT_EQ(run_->MoleculeIndex, 5);
    // The overlap count after the passes never ran.
    EXPECT_FALSE(run_->Run3DStage);
}

// Every file a run saves goes to disk, and the window must answer while
// the disk is busy with it: no flush of a whole run with every option, the
// report saved at Quit included, is made on the run's thread, the window's.
TEST(WholeRunFlushes, NoFileIsFlushedOnTheRunsThread) {
    const auto dir = TempDir::CopyOf(std::filesystem::path(TALMIRO_EXAMPLES_DIR) / "esol-aligned");
    auto run = testing::MakeRun(dir->Path());
    std::mutex mutex;
    std::vector<std::thread::id> flushedOn;
    run->BeforeFlush = [&](const std::filesystem::path&) {
        const std::lock_guard<std::mutex> lock(mutex);
        flushedOn.push_back(std::this_thread::get_id());
        return 0;
    };
    ASSERT_TRUE(testing::RunWhole(*run, "esolR",
                                  OptionsInput{{true, true, true, true, true}, " 1.8", " 6.2"}));
    ASSERT_TRUE(testing::EndsWithClosingRemark(ReadCrLfLines(*dir / kReportFileName)));
    const std::size_t beforeQuit = flushedOn.size();
    ASSERT_TRUE(RenameReport(*run, "saved.rez").renamed);
    const std::lock_guard<std::mutex> lock(mutex);
    EXPECT_GT(beforeQuit, 0U);
    EXPECT_GT(flushedOn.size(), beforeQuit);
    EXPECT_EQ(std::count(flushedOn.begin(), flushedOn.end(), std::this_thread::get_id()), 0);
}

// Where the report cannot be created nothing is read or computed; the
// results window is told the folder and the reason.
TEST(PipelineStart, AReportThatCannotBeCreatedStopsBeforeAnything) {
    TempDir dir;
    WriteFile(dir / "tab", "Molecule logS\nc1 1.5\nc2 2.5\n");
    auto run = testing::MakeRun(dir / "no-such-folder");
    run->TableFileName = "tab";
    EXPECT_FALSE(StartRun(*run));
    EXPECT_EQ(run->TableLineCount, 0);
    EXPECT_EQ(run->CalibrationCount, 0);
    EXPECT_EQ(run->ReportWriteFailure,
              testing::ReportNotWritten(dir / "no-such-folder", "No such file or directory") +
                  " Nothing was computed.");
}

struct OverlapCase {
    const char* name;
    std::vector<double> sums;  // ReferenceMatch(2, f) summed over the molecules, f = 1..
    int opt3d;
    int expectedCount;
    bool expected3DStage;
};

// The count is a query of the summed distances: a second count gives the
// same, and the sums stay as the passes left them.
TEST(CountOverlappedAtoms, CountsTheLeadingReferenceAtomsWithinAMeanOfPointOne) {
    // Four molecules: the mean is the sum divided by 4.
    const std::vector<double> allClose(20, 0.4);
    std::vector<double> lastFar = allClose;
    lastFar.back() = 4.0;
    const OverlapCase cases[] = {
        {"all twenty qualify: 19", allClose, 1, 19, true},
        {"the first nineteen: 19 too", lastFar, 1, 19, true},
        {"the first mean is 0.11", {0.44}, 1, 0, false},
        {"exactly 3 leading: 3-D runs", {0.4, 0.4, 0.4, 0.41}, 1, 3, true},
        {"2: no 3-D step", {0.4, 0.2, 0.41, 0.0}, 1, 2, false},
        {"3-D off: 1, whatever the distances", allClose, 0, 1, false},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = std::make_unique<talmiro::Run>();
        run->CalibrationCount = 3;
        run->PredictionCount = 1;
        run->Opt3D = c.opt3d;
        run->Opt3DSumsProducts = 1;
        run->Opt3DParabolics = 1;
        std::vector<double> sums;
        for (long f = 1; f <= 20; ++f) {
            sums.push_back(static_cast<std::size_t>(f) <= c.sums.size()
                               ? c.sums[static_cast<std::size_t>(f - 1)]
                               : 4.0);
            run->ReferenceMatch(2, f) = sums.back();
        }
        for (int call = 1; call <= 2; ++call) {
            SCOPED_TRACE(call);
            CountOverlappedAtoms(*run);
            EXPECT_EQ(run->OverlappedAtomCount, c.expectedCount);
            EXPECT_EQ(run->Run3DStage, c.expected3DStage);
            EXPECT_EQ(run->Opt3DSumsProducts, c.opt3d);
            EXPECT_EQ(run->Opt3DParabolics, c.opt3d);
            for (long f = 1; f <= 20; ++f)
                EXPECT_EQ(run->ReferenceMatch(2, f).Number(), sums[static_cast<std::size_t>(f - 1)])
                    << f;
        }
        if (c.opt3d == 1) {
            EXPECT_EQ(OverlappedReferencePoints(*run), c.expectedCount);
        }
    }
}

// Each work table holds exactly the rows and columns its users write, counted
// from what they hold: the molecules of the table, the rows the fragment
// ranking and registry keep after them, the fragment types the registry can
// number, the type codes of the list, the parabola fit's rows and the twelve
// shape moments.  Each starts as its first user expects it.
TEST(PrepareRun, DimensionsTheWorkTablesForNPlusMMolecules) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    WriteFile(dir / "descript.txt", std::string(470, '\n'));
    const long calibration = 4, prediction = 1, molecules = calibration + prediction;
    run->CalibrationCount = calibration;
    run->PredictionCount = prediction;
    run->TableLineCount = molecules;
    run->TableLines(0) = "Name";  // one token: the property name stays Empty
    PrepareRun(*run);

    const long typeCodes = static_cast<long>(testing::TypeCodeList().size());
    // Every fragment type's column (500), and column 501 beside them, never
    // used.
    const long fragmentColumns = 501;
    // Rows 1..N the centred data, N+1 the coefficients, N+2 the means; the
    // fit rewrites columns 0..21 of each.
    const long parabolaRows = calibration + 2, parabolaColumns = 21;
    // Mean, variance and skewness of the distances to each of four points.
    const long shapeMoments = 4 * 3;
    struct Dimensions {
        const char* table;
        long lastRow, lastColumn;
        long expectedLastRow, expectedLastColumn;
    };
    const Dimensions dimensions[] = {
        {"FragmentPercents", run->FragmentPercents.LastRow(), run->FragmentPercents.LastColumn(),
         molecules + 6, fragmentColumns},
        {"FragmentCounts", run->FragmentCounts.LastRow(), run->FragmentCounts.LastColumn(),
         molecules, fragmentColumns},
        {"TypeCounts", run->TypeCounts.LastRow(), run->TypeCounts.LastColumn(), molecules,
         typeCodes},
        {"QscTable", run->QscTable.LastRow(), run->QscTable.LastColumn(), molecules, typeCodes},
        {"TypeUsed", 0, run->TypeUsed.Last(), 0, typeCodes},
        {"ParabolaData", run->ParabolaData.LastRow(), run->ParabolaData.LastColumn(), parabolaRows,
         parabolaColumns},
        {"ShapeMomentTable", run->ShapeMomentTable.LastRow(), run->ShapeMomentTable.LastColumn(),
         molecules, shapeMoments},
    };
    for (const Dimensions& d : dimensions) {
        EXPECT_EQ(d.lastRow, d.expectedLastRow) << d.table;
        EXPECT_EQ(d.lastColumn, d.expectedLastColumn) << d.table;
    }
    // The ranking's rows below the molecules: r squared, the type's label,
    // r, and last the specimen.
    EXPECT_EQ(FragmentRSquaredRow(molecules), molecules + 1);
    EXPECT_EQ(FragmentLabelRow(molecules), molecules + 4);
    EXPECT_EQ(FragmentRRow(molecules), molecules + 5);
    EXPECT_EQ(FragmentSpecimenRow(molecules), molecules + 6);

    // The molecule rows count from 0 in every column; row 0 (no type
    // registered) and the ranking's rows start Empty.
    const auto cellsOf = [](const Table2<Cell>& table, long firstRow, long lastRow, auto check) {
        long wrong = 0;
        for (long r = firstRow; r <= lastRow; ++r)
            for (long c = 1; c <= table.LastColumn(); ++c)
                if (!check(table(r, c))) ++wrong;
        return wrong;
    };
    const auto zero = [](const Cell& cell) { return !cell.IsEmpty() && cell.Number() == 0.0; };
    const auto empty = [](const Cell& cell) { return cell.IsEmpty(); };
    const auto blank = [](const Cell& cell) { return cell.IsText() && cell.Text() == " "; };
    EXPECT_EQ(cellsOf(run->FragmentPercents, 1, molecules, zero), 0);
    EXPECT_EQ(cellsOf(run->FragmentPercents, 0, 0, empty), 0);
    EXPECT_EQ(cellsOf(run->FragmentPercents, molecules + 1, run->FragmentPercents.LastRow(), empty),
              0);
    EXPECT_EQ(cellsOf(run->FragmentCounts, 1, molecules, zero), 0);
    EXPECT_EQ(cellsOf(run->TypeCounts, 1, molecules, zero), 0);
    // The 'qsc' table's names start blank until the model names its columns.
    EXPECT_EQ(cellsOf(run->QscTable, 0, 0, blank), 0);
    EXPECT_EQ(cellsOf(run->QscTable, 1, molecules, zero), 0);
    // The parabola fit writes its rows afresh: nothing is there before it.
    EXPECT_EQ(cellsOf(run->ParabolaData, 0, parabolaRows, empty), 0);

    // The reference charges: each set a list that ends at its first 0, the
    // water set that of a neutral molecule with two alike hydrogens.
    const Table2<Cell>& charges = run->ChargeSetTable;
    const auto listLength = [&charges](long column) {
        long length = 0;
        while (length < charges.LastRow() && charges(length + 1, column).Number() != 0.0) ++length;
        for (long r = length + 1; r <= charges.LastRow(); ++r)
            EXPECT_EQ(charges(r, column).Number(), 0.0) << column << "," << r;
        return length;
    };
    EXPECT_EQ(listLength(kWaterChargeSetColumn), 3);
    EXPECT_EQ(listLength(kOctanolChargeSetColumn), 19);
    EXPECT_EQ(listLength(3), 0);
    EXPECT_EQ(listLength(4), 0);
    EXPECT_EQ(charges.LastRow(), 67);
    EXPECT_EQ(charges(3, 1).Number(), 0.3094);
    EXPECT_EQ(charges(2, 1).Number(), charges(3, 1).Number());
    EXPECT_NEAR(charges(1, 1).Number() + charges(2, 1).Number() + charges(3, 1).Number(), 0.0,
                1e-12);
    EXPECT_EQ(charges(19, 2).Number(), 0.1079);

    // The grid box starts turned inside out, so that the first atom sets
    // every side.
    EXPECT_EQ(run->GridXMax, -100.0);
    EXPECT_EQ(run->GridYMax, -100.0);
    EXPECT_EQ(run->GridZMax, -100.0);
    EXPECT_EQ(run->GridXMin, 100.0);
    EXPECT_EQ(run->GridYMin, 100.0);
    EXPECT_EQ(run->GridZMin, 100.0f);

    EXPECT_TRUE(run->DescriptorTable(0, kPropertyColumn).IsEmpty());
    EXPECT_EQ(run->DescriptorTable(0, 1).Text(), "");  // an empty item names its column ""
}

}  // namespace
}  // namespace talmiro
