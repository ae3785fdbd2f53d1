// Outputs that once broke a whole run: a number no integer can hold where
// an atom number belongs, bond-order blocks whose graph the ring search
// could not finish, and real outputs whose last atom is the hydrogen of the
// atom six before it.  Each runs headless with every option, beside two real
// outputs, as the program would run it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/descriptor_columns.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "fuzz/whole_run_harness.h"
#include "shell/run_parameters.h"
#include "support/example_outputs.h"
#include "support/report_lines.h"
#include "support/test_files.h"
#include "support/whole_run.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = TALMIRO_FIXTURES_DIR;

struct HostileOutput {
    const char* folder;
    const char* molecule;
    // When set, the run must go to its end with this cyclomatic number for
    // the molecule, worked out by hand; otherwise it may also stop naming it.
    std::optional<long> cyclomaticNumber = std::nullopt;
};

void PrintTo(const HostileOutput& output, std::ostream* out) {
    *out << output.folder << "/" << output.molecule << ".out";
}

std::string CaseName(const ::testing::TestParamInfo<HostileOutput>& info) {
    std::string name = info.param.molecule;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
    return name;
}

class HostileOutputs : public ::testing::TestWithParam<HostileOutput> {};

// The run goes to its closing remark, or stops with an attention block that
// names the molecule; it never ends in an internal error, and no table cell,
// descriptor file or report line holds a number that is not finite.  The
// cyclomatic number is never negative.
TEST_P(HostileOutputs, RunToTheEndOrStopNamingTheMolecule) {
    const HostileOutput& output = GetParam();
    const std::string molecule = output.molecule;
    testing::TempDir dir;
    for (const char* file : {"1-Butanol.out", "Benzene.out", "descript.txt"})
        fs::copy_file(testing::EsolExampleDir() / file, dir / file);
    fs::copy_file(kFixtures / output.folder / (molecule + ".out"), dir / (molecule + ".out"));
    // 1-Butanol and Benzene with their measured solubilities; the third
    // molecule's value only has to be a number.
    testing::WriteFile(dir / "tab",
                       "Molecule\tlogS\n1-Butanol\t0.0\nBenzene\t-1.64\n" + molecule + "\t-1.0\n");

    auto run = testing::MakeRun(dir.Path());
    ASSERT_TRUE(testing::RunWhole(*run, "tab",
                                  OptionsInput{{true, true, true, true, true}, " 1.8", " 6.2"}));

    // No internal error, a closing remark or an attention block, and no
    // number that is not finite in a table, a descriptor file or the report.
    EXPECT_EQ(fuzz::RunProblems(*run, dir.Path(), true), std::vector<std::string>{});
    EXPECT_EQ(fuzz::MoleculeModelProblems(*run), std::vector<std::string>{});

    const std::vector<std::string> report = testing::ReadCrLfLines(dir / kReportFileName);
    const bool closed = testing::EndsWithClosingRemark(report);
    if (!closed) {
        const auto attention = std::find(report.begin(), report.end(), "     A T T E N T I O N !");
        EXPECT_TRUE(std::any_of(
            attention, report.end(),
            [&](const std::string& line) { return line.find(molecule) != std::string::npos; }))
            << "the attention block does not name " << molecule;
    }

    const long molecules = run->CalibrationCount + run->PredictionCount;
    ASSERT_EQ(molecules, 3);
    for (long row = 1; row <= molecules; ++row) {
        const Cell& cyclomatic = run->DescriptorTable(row, kCyclomaticNumberColumn);
        if (!cyclomatic.IsEmpty()) {
            EXPECT_GE(cyclomatic.Number(), 0.0) << "row " << row;
        }
    }
    if (closed) {
        EXPECT_FALSE(run->DescriptorTable(3, kCyclomaticNumberColumn).IsEmpty());
    }
    if (output.cyclomaticNumber) {
        EXPECT_TRUE(closed) << "the run did not go to its end";
        EXPECT_EQ(run->DescriptorTable(3, kCyclomaticNumberColumn).Number(),
                  static_cast<double>(*output.cyclomaticNumber));
    }
}

// The two ring-search outputs reach the ring gate only when the run reads
// their bond orders: each holds 40 atoms with three partners apiece above
// the bond threshold, in one piece (checked on the files' bond-order
// blocks), so 60 bonds and a cyclomatic number of 60 - 40 + 1 = 21.
INSTANTIATE_TEST_SUITE_P(
    EveryFinding, HostileOutputs,
    ::testing::Values(HostileOutput{"fuzz-findings", "frontier_atom_number_9E99"},
                      HostileOutput{"fuzz-findings", "ring_search_HH_pairs", 21},
                      HostileOutput{"fuzz-findings", "ring_search_bond_index_above_3.4", 21},
                      HostileOutput{"fuzz-findings", "ring_search_fuzzer_min"},
                      HostileOutput{"legacy-pm6", "N-Methylaniline"},
                      HostileOutput{"legacy-pm6", "Pentanoic_acid"}),
    CaseName);

}  // namespace
}  // namespace talmiro
