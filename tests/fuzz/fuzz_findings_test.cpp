// Every input that a fuzz target once found a fault with, run again through
// the same whole-run harness in the ordinary test build; and the harness's
// own checks, on real inputs (no problem) and on runs that break a property.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/descriptor_cells.h"
#include "common/descriptor_columns.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "fuzz/number_mutator.h"
#include "fuzz/whole_run_harness.h"
#include "mopac/mopac_output_builder.h"
#include "support/des_cells.h"
#include "support/report_lines.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;
using fuzz::RunProblems;
using fuzz::SettingOf;
using fuzz::Workspace;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

const fs::path kFuzzDir = TALMIRO_FUZZ_DIR;
const fs::path kProject = kFuzzDir.parent_path().parent_path();

// The lines, each followed by end.
std::string Joined(const std::vector<std::string>& lines, const std::string& end = "\n") {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

// ---- inputs that found a fault ----------------------------------------------

struct Finding {
    const char* target;
    const char* file;  // in findings/TARGET/, or in the hostile fixtures
    bool inFixtures = false;
    // When set, the run must go to its end, and the input's molecule must
    // have this cyclomatic number (worked out by hand from its bond orders).
    std::optional<long> cyclomaticNumber = std::nullopt;
};

// The hostile outputs that the fixtures hold (and the ordinary pipeline
// tests run too): they are stored once.
const fs::path kHostileFixtures = kProject / "tests/fixtures/fuzz-findings";

fs::path PathOf(const Finding& finding) {
    return finding.inFixtures ? kHostileFixtures / finding.file
                              : kFuzzDir / "findings" / finding.target / finding.file;
}

// The broken properties of one stored input, run in its target's working
// directory ("" when none).
std::string ReplayProblems(const Finding& finding) {
    Workspace workspace(SettingOf(finding.target));
    return Joined(workspace.RunWith(ReadFile(PathOf(finding))));
}

// Outputs whose bond orders give a graph of H-H pairs or of indices above the
// largest bond class: a cyclomatic-number gate that counted only the classed
// bonds let through a graph the ring search could not finish.  The first two
// reach the gate only when the run reads their bond orders, so the run must
// go to its end: each holds 40 atoms with three partners apiece above the
// bond threshold (H-H pairs of index 0.96; indices of 3.6), all in one
// piece, so 60 bonds and a cyclomatic number of 60 - 40 + 1 = 21, above the
// gate of 7.  The third, the fuzzer's own, has its coordinate fields shifted
// as well and stops at the coordinate check.
const std::vector<Finding> kRingSearchBeyondItsGate = {
    {"mopac_output", "ring_search_HH_pairs.out", true, 21},
    {"mopac_output", "ring_search_bond_index_above_3.4.out", true, 21},
    {"mopac_output", "ring_search_fuzzer_min.out", true},
};
// A number beyond long in the atom-number field of a row of the HOMO
// eigenvector block: 9E99; -1E308, whose field (characters 7 to 10) reads
// 1E30 (found by mopac_output in 2-Hydroxypyridine, here with only that
// field changed); -9E99 (found by aligned_output in p-Methylaniline, here
// with only that field changed).
const std::vector<Finding> kFrontierAtomNumberBeyondLong = {
    {"mopac_output", "frontier_atom_number_9E99.out", true},
    {"mopac_output", "frontier_atom_number_minus_1E308.out"},
    {"aligned_output", "frontier_atom_number_minus_9E99.out"},
};
// A heavy atom's coordinate of 1E308 (found by aligned_output, minimised;
// and by replacing every number of Furane in turn): the mass moment of the
// centre of mass overflowed, every x and y of the molecule became NaN, and
// the shape coordinate file showed "-nan".
const std::vector<Finding> kCoordinateNearTheLargestDouble = {
    {"mopac_output", "furane_coordinate_1E308.out"},
    {"aligned_output", "coordinate_1E308_minimised.out"},
};

// The run once stopped with "Internal error: ring search: more than 1048576
// path steps".
TEST(FuzzFindings, RingSearchBeyondItsGateBreaksNothing) {
    for (const Finding& finding : kRingSearchBeyondItsGate) {
        SCOPED_TRACE(finding.file);
        Workspace workspace(SettingOf(finding.target));
        EXPECT_EQ(Joined(workspace.RunWith(ReadFile(PathOf(finding)))), "");
        if (!finding.cyclomaticNumber) continue;
        const std::string report = ReadFile(workspace.Directory() / kReportFileName);
        EXPECT_EQ(report.find("A T T E N T I O N"), std::string::npos) << report;
        const fs::path who = workspace.Directory() / "tablewho.des";
        ASSERT_TRUE(fs::exists(who));
        const std::vector<std::vector<std::string>> lines = testing::DesCells(who);
        const auto column = static_cast<std::size_t>(kCyclomaticNumberColumn);
        ASSERT_FALSE(lines.empty());
        ASSERT_GT(lines.front().size(), column);
        EXPECT_EQ(lines.front()[column], "cyc");
        const auto row = std::find_if(lines.begin(), lines.end(), [](const auto& cells) {
            return !cells.empty() && cells.front() == "Fuzzed";
        });
        ASSERT_NE(row, lines.end());
        ASSERT_GT(row->size(), column);
        EXPECT_EQ(std::stod((*row)[column]), static_cast<double>(*finding.cyclomaticNumber));
    }
}

// The cast of 9E99 to long was undefined behaviour, which aborted the
// sanitizer build.
TEST(FuzzFindings, FrontierAtomNumberBeyondLongBreaksNothing) {
    for (const Finding& finding : kFrontierAtomNumberBeyondLong)
        EXPECT_EQ(ReplayProblems(finding), "") << finding.file;
}

// A coordinate field that holds no number of magnitude below 1E5 stops the
// run before anything of the molecule is computed, with the block that names
// the molecule and the first such atom.
TEST(FuzzFindings, CoordinateNearTheLargestDoubleBreaksNothing) {
    // The atom each block names: Furane's atom 1 has x = 1E308; in the
    // minimised output, atom 2's record holds no y and z.
    const char* const namedAtom[] = {"1", "2"};
    ASSERT_EQ(std::size(namedAtom), kCoordinateNearTheLargestDouble.size());
    for (std::size_t k = 0; k < kCoordinateNearTheLargestDouble.size(); ++k) {
        const Finding& finding = kCoordinateNearTheLargestDouble[k];
        SCOPED_TRACE(finding.file);
        Workspace workspace(SettingOf(finding.target));
        EXPECT_EQ(Joined(workspace.RunWith(ReadFile(PathOf(finding)))), "");
        const std::string block = Joined(
            {"     A T T E N T I O N !", "", "     Regarding Fuzzed molecule ...",
             std::string("     The coordinates of atom ") + namedAtom[k] + " cannot be used.",
             "     You must repeat the MOPAC analysis for this molecule."},
            "\r\n");
        const std::string report = ReadFile(workspace.Directory() / kReportFileName);
        EXPECT_TRUE(report.ends_with(block)) << report;
        // The run stopped there: the descriptor table file is never written.
        EXPECT_FALSE(fs::exists(workspace.Directory() / "tablewho.des"));
    }
}

// A real output with coordinate fields changed: value into characters first
// to last of the record of atom k's coordinates (k from 1).
struct CoordinateChange {
    long atom;
    long first, last;
    const char* value;
};

std::string WithCoordinates(const fs::path& output, const std::vector<CoordinateChange>& changes) {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(output));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    for (const CoordinateChange& change : changes)
        testing::SetRecordField(lines[testing::CoordinateLineIndex(lines, change.atom)],
                                change.first, change.last, change.value);
    return testing::JoinLines(lines);
}

struct CoordinateBoundCase {
    const char* what;
    const char* target;
    fs::path output;
    std::vector<CoordinateChange> changes;
    bool gridStage;  // the molecules still overlap, so the 3-D stage runs
};

// Coordinates at the ends of what their fields can show are a molecule's:
// the run reads them, goes to its end, and every value it computes from them
// stays finite.  A few of the sweep that set every coordinate field of real
// outputs in turn, and whole molecules, to these ends.
TEST(FuzzFindings, CoordinatesAtTheEndsOfTheirFieldsBreakNothing) {
    const fs::path furane = kProject / "examples/esol/Furane.out";
    const fs::path anisole = kProject / "examples/esol-aligned/Anisole.out";
    const std::vector<CoordinateBoundCase> cases = {
        {"a carbon's x at the top", "mopac_output", furane, {{1, 27, 36, "99999.9999"}}, false},
        {"an oxygen's z at the bottom", "mopac_output", furane, {{4, 49, 58, "-9999.9999"}}, false},
        {"the corners of a box of 2E5",
         "mopac_output",
         furane,
         {{1, 27, 36, "99999.9999"},
          {1, 38, 47, "-99999.999"},
          {1, 49, 58, "99999.9999"},
          {2, 27, 36, "-99999.999"},
          {2, 38, 47, "99999.9999"},
          {2, 49, 58, "-99999.999"}},
         false},
        {"a hydrogen's y at the top, 3-D on",
         "aligned_output",
         anisole,
         {{16, 38, 47, "99999.9999"}},
         true},
        {"the oxygen's x at the bottom, 3-D on",
         "aligned_output",
         anisole,
         {{7, 27, 36, "-99999.999"}},
         true},
    };
    for (const CoordinateBoundCase& c : cases) {
        SCOPED_TRACE(c.what);
        Workspace workspace(SettingOf(c.target));
        EXPECT_EQ(Joined(workspace.RunWith(WithCoordinates(c.output, c.changes))), "");
        const std::string report = ReadFile(workspace.Directory() / kReportFileName);
        EXPECT_EQ(report.find("A T T E N T I O N"), std::string::npos) << report;
        EXPECT_TRUE(fs::exists(workspace.Directory() / "tablewho.des"));
        EXPECT_EQ(fs::exists(workspace.Directory() / "tablegrd.des"), c.gridStage);
    }
}

// No stored input is forgotten: each one belongs to a test above.
TEST(FuzzFindings, EveryStoredInputIsReplayed) {
    std::set<std::string> replayed;
    for (const auto* findings : {&kRingSearchBeyondItsGate, &kFrontierAtomNumberBeyondLong,
                                 &kCoordinateNearTheLargestDouble})
        for (const Finding& finding : *findings) {
            EXPECT_TRUE(fs::exists(PathOf(finding))) << PathOf(finding);
            if (!finding.inFixtures)
                replayed.insert(std::string(finding.target) + "/" + finding.file);
        }
    std::set<std::string> stored;
    const std::vector<std::string> targets = fuzz::TargetNames();
    for (const fs::directory_entry& folder : fs::directory_iterator(kFuzzDir / "findings")) {
        const std::string target = folder.path().filename().string();
        EXPECT_NE(std::find(targets.begin(), targets.end(), target), targets.end()) << target;
        for (const fs::directory_entry& file : fs::directory_iterator(folder.path()))
            stored.insert(target + "/" + file.path().filename().string());
    }
    EXPECT_EQ(stored, replayed);
}

// ---- the harness on real inputs -----------------------------------------

struct RealInput {
    const char* target;
    fs::path input;
    const char* fileWritten;  // a file that only a run to its end writes
};

// Each target's working directory, with a real file as the input, runs to
// the closing remark and breaks nothing: the settings are sound and the
// checks do not fire on a sound run.
TEST(FuzzHarness, RealInputsRunToTheEndWithoutAProblem) {
    const RealInput inputs[] = {
        {"mopac_output", kProject / "examples/esol/Furane.out", "tablewho.des"},
        {"mopac_output", kProject / "tests/fixtures/legacy-am1/2-Hydroxypyridine.out",
         "tablewho.des"},
        // The grid stage ran: its file is written only when it does.
        {"aligned_output", kProject / "examples/esol-aligned/Anisole.out", "tablegrd.des"},
        {"qspr_table", kFuzzDir / "corpus/qspr_table/esol_subset", "tablewho.des"},
        {"descriptor_names", kProject / "examples/esol/descript.txt", "tablewho.des"},
        {"molar_refractivity", kFuzzDir / "corpus/molar_refractivity/three_columns",
         "tablemor.des"},
    };
    for (const RealInput& real : inputs) {
        SCOPED_TRACE(std::string(real.target) + " " + real.input.string());
        Workspace workspace(SettingOf(real.target));
        EXPECT_EQ(Joined(workspace.RunWith(ReadFile(real.input))), "");
        EXPECT_TRUE(fs::exists(workspace.Directory() / real.fileWritten));
        const std::string report = ReadFile(workspace.Directory() / kReportFileName);
        EXPECT_EQ(report.find("A T T E N T I O N"), std::string::npos);
    }
}

// The molar-refractivity input is rewritten by the run; the next run of the
// same workspace starts from the input again, not from the rewritten file.
TEST(FuzzHarness, NothingOfTheRunBeforeStays) {
    Workspace workspace(SettingOf("molar_refractivity"));
    const std::string input = ReadFile(kFuzzDir / "corpus/molar_refractivity/three_columns");
    ASSERT_EQ(Joined(workspace.RunWith(input)), "");
    const std::string first = ReadFile(workspace.Directory() / "tablemor.des");
    EXPECT_NE(first, input);
    const std::string shapeFile = ReadFile(workspace.Directory() / "tableSHP.des");
    ASSERT_EQ(Joined(workspace.RunWith(input)), "");
    EXPECT_EQ(ReadFile(workspace.Directory() / "tablemor.des"), first);
    EXPECT_EQ(ReadFile(workspace.Directory() / "tableSHP.des"), shapeFile);
}

// ---- the checks fire -----------------------------------------------------

const std::vector<std::string> kClosedReport = [] {
    std::vector<std::string> lines = testing::ReportHeader("t");
    lines.insert(lines.end(), testing::kClosingRemark.begin(), testing::kClosingRemark.end());
    return lines;
}();

std::string CrLf(const std::vector<std::string>& lines) {
    return Joined(lines, "\r\n");
}

struct BrokenRun {
    const char* what;
    std::vector<std::string> report;
    const char* desFile;  // name, "" for none
    const char* desContent;
    const char* expected;  // a piece of the one problem found; "" for none
};

TEST(FuzzHarness, FindsEveryBrokenPropertyOfAFinishedRun) {
    std::vector<std::string> cut(kClosedReport.begin(), kClosedReport.end() - 1);
    std::vector<std::string> internal(kClosedReport.begin(), kClosedReport.begin() + 6);
    internal.insert(internal.end(), {"", "     A T T E N T I O N !", "",
                                     "     Internal error: ring search: more than 1048576 path "
                                     "steps",
                                     "     The run was stopped."});
    std::vector<std::string> stopped(kClosedReport.begin(), kClosedReport.begin() + 6);
    stopped.insert(stopped.end(), {"", "     A T T E N T I O N !", "", "     Regarding x ..."});
    std::vector<std::string> nanLine = kClosedReport;
    nanLine.insert(nanLine.begin() + 6, "     Quality = -nan");
    const BrokenRun cases[] = {
        {"a closed report", kClosedReport, "", "", ""},
        {"a stopped run", stopped, "", "", ""},
        {"no closing remark", cut, "", "", "without its closing remark"},
        {"an internal error", internal, "", "", "internal error"},
        {"a not finite number in the report", nanLine, "", "", "Quality = -nan"},
        {"a value nan", kClosedReport, "twho.des", "Cases\tnat\t\r\nm1\t-nan\t\r\n",
         "twho.des line 2 cell 2"},
        {"a value inf", kClosedReport, "tfrg.des", "Cases\tfrg\t\r\nm1\t 1.5\t\r\nm2\tinf\t\r\n",
         "tfrg.des line 3 cell 2"},
        {"names nan and inf", kClosedReport, "tnfr.des", "Cases\tnan\t\r\ninf\t 0.0001\t\r\n", ""},
        {"a shape file coordinate", kClosedReport, "tSHP.des", "newmol\r\n1.5 NaN 2\r\nfinmol\r\n",
         "tSHP.des line 2 cell 1"},
    };
    for (const BrokenRun& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteFile(dir / kReportFileName, CrLf(c.report));
        if (*c.desFile) WriteFile(dir / c.desFile, c.desContent);
        talmiro::Run run;
        const std::vector<std::string> problems = RunProblems(run, dir.Path(), true);
        if (*c.expected == '\0') {
            EXPECT_EQ(Joined(problems), "");
        } else {
            ASSERT_EQ(problems.size(), 1u) << Joined(problems);
            EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
        }
    }
}

// An input file that the run left as it was holds the input's text, which
// may be anything.
TEST(FuzzHarness, LeavesAFileAsGivenAlone) {
    TempDir dir;
    WriteFile(dir / kReportFileName, CrLf(kClosedReport));
    WriteFile(dir / "tmor.des", "mr01\r\nm1\tNaN\r\n");
    talmiro::Run run;
    EXPECT_EQ(RunProblems(run, dir.Path(), true).size(), 1u);
    EXPECT_EQ(Joined(RunProblems(run, dir.Path(), true, {"tmor.des"})), "");
}

TEST(FuzzHarness, FindsANumberThatIsNotFiniteInARunTable) {
    TempDir dir;
    WriteFile(dir / kReportFileName, CrLf(kClosedReport));
    auto run = std::make_unique<talmiro::Run>();
    // The writers' helpers keep a number that is not finite out of the
    // descriptor columns; the property is kept as given.
    run->MoleculeIndex = 3;
    SetProperty(*run, std::numeric_limits<double>::quiet_NaN());
    run->ShapeMomentTable.Dimension(2, 12);
    run->ShapeMomentTable(2, 5) = std::numeric_limits<float>::infinity();
    run->Molecule.AtomTable(4, kAtomX) = -std::numeric_limits<double>::infinity();
    const std::vector<std::string> problems = RunProblems(*run, dir.Path(), true);
    ASSERT_EQ(problems.size(), 3u) << Joined(problems);
    EXPECT_NE(problems[0].find("DescriptorTable(3, 1100)"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("ShapeMomentTable(2, 5)"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("AtomTable(4, 1)"), std::string::npos) << problems[2];
}

// ---- the number mutation --------------------------------------------------

TEST(NumberMutation, ReplacesOneNumberAndKeepsItsFieldInPlace) {
    std::string none = "no figure here";
    EXPECT_FALSE(fuzz::ReplaceOneNumber(none, 12345));
    EXPECT_EQ(none, "no figure here");

    // A field of eight characters, right-aligned, with four blanks before it.
    const std::string record = "  A    -8.30429 KCAL";
    std::set<std::string> seen;
    for (std::uint64_t choice = 0; choice < 20000; choice += 3) {
        std::string text = record;
        ASSERT_TRUE(fuzz::ReplaceOneNumber(text, choice));
        ASSERT_TRUE(text.starts_with("  A")) << text;
        ASSERT_TRUE(text.ends_with(" KCAL")) << text;
        seen.insert(text);
    }
    // Shorter values are padded, longer ones take the blanks before the
    // field, and only a value longer than both moves the field's end.
    for (const char* expected :
         {"  A        9E99 KCAL", "  A       1E308 KCAL", "  A           0 KCAL",
          "  A         NaN KCAL", "  A  2147483648 KCAL", "  A9223372036854775808 KCAL"})
        EXPECT_TRUE(seen.count(expected)) << expected;
    // Other choices change one digit and nothing else.
    std::size_t digitChanges = 0;
    for (const std::string& text : seen) {
        if (text.size() != record.size()) continue;
        std::size_t changed = 0;
        for (std::size_t k = 0; k < text.size(); ++k) changed += text[k] != record[k];
        if (changed == 1 && std::isdigit(static_cast<unsigned char>(text[7 + (text[7] == '-')])))
            ++digitChanges;
    }
    EXPECT_GE(digitChanges, 10u);
}

}  // namespace
}  // namespace talmiro
