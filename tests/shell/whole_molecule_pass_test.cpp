// The whole-molecule passes over a copy of the example directory (100
// calibration and 20 prediction molecules), headless: every column of the
// descriptor table's map is written by its own procedure only, holds a
// finite number or is Empty for a reason this test names, and no row depends
// on the molecules computed before it or on the run.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/descriptor_columns.h"
#include "common/fragment_tables.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "common/step_observer.h"
#include "mopac/molecule_descriptors.h"
#include "shell/mopac_precheck.h"
#include "shell/pipeline.h"
#include "shell/qspr_table.h"
#include "shell/run_parameters.h"
#include "shell/run_setup.h"
#include "support/output_parse.h"
#include "support/table_checks.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;
using testing::ExpectSameTable;
using testing::SameCell;

const fs::path kExamples = fs::path(TALMIRO_EXAMPLES_DIR) / "esol";
constexpr long kMolecules = 120;

// The step, as the per-molecule procedure names it to its observer, in
// which a writer runs: the formula counts inside the first pass, the
// composition and the geometry steps inside the geometry block.
std::string_view StepOfWriter(std::string_view writer) {
    if (writer == "CountFormulaElements") return "ReadMopacOutput";
    for (std::string_view inner :
         {"ComputeCompositionDescriptors", "ComputeBoxDescriptors", "ComputeAtomicSurfaces",
          "ComputeGridVolume", "ComputeTopologicalIndices", "ComputeMomentsOfInertia"})
        if (writer == inner) return "DescribeGeometry";
    return writer;
}

// Watches the row of the molecule being computed: a cell that changes
// between two steps must belong to the step that ran.  Keeps, per molecule,
// how many pairs each pair class got (the pair-class step reads them).
class ColumnWriterWatch : public StepObserver {
public:
    explicit ColumnWriterWatch(Run& run) : run_(run) { run.Observer = this; }

    void StepCalled(std::string_view step, long) override {
        if (step == step_) return;  // one step over many records
        Check();
        if (step == "ReadMopacOutput") row_ = run_.MoleculeIndex;
        if (step == "WritePairClassColumns")
            pairClassCounts[row_] = run_.Molecule.PairClasses.PairClassCount;
        step_ = std::string(step);
        for (long c = 1; c <= kLastWmDescriptorColumn; ++c)
            snapshot_[static_cast<std::size_t>(c)] = run_.DescriptorTable(row_, c);
    }
    // The last step of the last molecule.
    void Finish() { Check(); }

    std::vector<std::string> violations;
    std::map<long, std::array<long, kPairTermClasses>> pairClassCounts;

private:
    void Check() {
        if (row_ == 0) return;
        for (long c = 1; c <= kLastWmDescriptorColumn; ++c) {
            if (SameCell(snapshot_[static_cast<std::size_t>(c)], run_.DescriptorTable(row_, c)))
                continue;
            const std::string_view writer = DescriptorColumnWriter(c);
            if (StepOfWriter(writer) != step_)
                violations.push_back("row " + std::to_string(row_) + " column " +
                                     std::to_string(c) + " changed in " + step_ + ", written by " +
                                     std::string(writer));
        }
    }

    Run& run_;
    long row_ = 0;
    std::string step_;
    std::array<Cell, kLastWmDescriptorColumn + 1> snapshot_;
};

// A copy of the example directory and a run that has passed the pre-check
// and the set-up, as the computation window leaves it before the first
// molecule.
struct ExampleRun {
    testing::TempDir dir;
    std::unique_ptr<Run> run;
    std::vector<std::string> names;  // by row, [0] unused

    ExampleRun() {
        for (const auto& entry : fs::directory_iterator(kExamples))
            fs::copy_file(entry.path(), dir / entry.path().filename().string());
        run = testing::MakeRun(dir.Path());
        run->TableFileName = "esolA";
        EXPECT_TRUE(StartRun(*run));
        StoreOptions(*run, OptionsInput{{false, false, false, false, false}, " 1.8", " 6.2"});
        CheckMopacOutputs(*run);
        EXPECT_EQ(run->WrongMopacCount, 0);
        PrepareRun(*run);
        EXPECT_EQ(run->StopFlag, 0);
        EXPECT_EQ(run->CalibrationCount + run->PredictionCount, kMolecules);
        names.push_back("");
        for (long k = 1; k <= kMolecules; ++k) {
            const std::string line = run->TableLines(k).Text();
            names.push_back(line.substr(0, line.find_first_of("\t ")));
        }
    }

    // Both whole-molecule loops, as the pipeline runs them.
    void Passes() {
        RunCalibrationWmPass(*run);
        ASSERT_EQ(run->StopFlag, 0);
        RunPredictionWmPass(*run);
        ASSERT_EQ(run->StopFlag, 0);
    }

    // Molecule `row` alone, in the row it has in the table.
    void Molecule(long row) {
        run->MoleculeIndex = row;
        run->CurrentMoleculeName = names[static_cast<std::size_t>(row)];
        ComputeMoleculeDescriptors(*run);
        ASSERT_EQ(run->StopFlag, 0);
    }

    // The molecule's fragment types, by signature: count and percent.
    std::map<double, std::pair<double, double>> Types(long row) const {
        std::map<double, std::pair<double, double>> types;
        for (long k = 1; k <= kMaxFragmentColumns; ++k) {
            const double signature = run->FragmentPercents(0, k).Number();
            if (signature == 0.0) break;
            if (run->FragmentCounts(row, k).Number() != 0.0)
                types[signature] = {run->FragmentCounts(row, k).Number(),
                                    run->FragmentPercents(row, k).Number()};
        }
        return types;
    }
};

// What this test reads itself from a molecule's output: the element symbols
// of its atoms, and whether a bond-order pair (not two hydrogens) lies in the
// aromatic class, above the PM6 limit 1.0506 and at most 1.8306.
struct OutputFacts {
    std::set<std::string> elements;
    bool aromaticPair = false;
};

std::vector<OutputFacts> FactsByRow(const ExampleRun& example) {
    std::vector<OutputFacts> facts(kMolecules + 1);
    for (long row = 1; row <= kMolecules; ++row) {
        const testing::ParsedOutput parsed = testing::ParseOutput(
            example.dir / (example.names[static_cast<std::size_t>(row)] + ".out"));
        OutputFacts& f = facts[static_cast<std::size_t>(row)];
        f.elements.insert(parsed.symbols.begin(), parsed.symbols.end());
        for (const auto& [pair, b] : parsed.bondOrders)
            if (b > 1.0506 && b <= 1.8306 &&
                !(parsed.symbols.at(pair.first - 1) == "H" &&
                  parsed.symbols.at(pair.second - 1) == "H"))
                f.aromaticPair = true;
    }
    return facts;
}

// Columns that hold a value of one element only, for its atoms: mass
// percent, mean net charge, mean free valence and, for C, N and O, the
// frontier-orbital indices.
std::optional<std::string> ElementOfColumn(long c) {
    static const char* const kPercentOrder[] = {"H", "C", "N", "O", "F",  "Cl", "Br",
                                                "I", "S", "P", "B", "Si", "As"};
    static const char* const kFreeValenceOrder[] = {"H", "C", "N", "O",  "F", "Cl", "Br",
                                                    "I", "S", "P", "As", "B", "Si"};
    if (c >= 217 && c <= 229) return kPercentOrder[c - 217];
    if (c >= 249 && c <= 261) return kPercentOrder[c - 249];
    if (c >= 270 && c <= 282) return kFreeValenceOrder[c - 270];
    if (c >= 283 && c <= 291) return (c <= 285) ? "C" : (c <= 288) ? "N" : "O";
    return std::nullopt;
}

// Why a column may be Empty in a molecule's row; nothing when it may not.
std::optional<std::string> ReasonForEmpty(const ExampleRun& example, const ColumnWriterWatch& watch,
                                          const std::vector<OutputFacts>& facts, long row, long c) {
    const Table2<Cell>& table = example.run->DescriptorTable;
    const OutputFacts& output = facts[static_cast<std::size_t>(row)];
    if (const std::optional<std::string> element = ElementOfColumn(c))
        if (output.elements.count(*element) == 0) return "no " + *element + " atom";
    // The lowest, mean and highest aromaticity score.
    if ((c == 49 || c == 50 || c == 238) && !output.aromaticPair) return "no aromatic pair";
    // A pair class without pairs has no mean (C-H, O-H, N-H, S-H, C-F,
    // C-Cl, C-Br, C-I in columns 262..269).
    if (c >= 262 && c <= 269) {
        const auto counts = watch.pairClassCounts.find(row);
        if (counts != watch.pairClassCounts.end() &&
            counts->second[static_cast<std::size_t>(c - 262)] == 0)
            return "no pair of its class";
    }
    // A mean over the exposed atoms of one charge sign, when none has it
    // (their sum in the column before is then 0).
    if (c == 454 && table(row, 453).Number() == 0.0) return "no exposed positive charge";
    if (c == 457 && table(row, 456).Number() == 0.0) return "no exposed negative charge";
    // A molecule without a described fragment has none to divide among.
    if ((c == 57 || c == 292 || c == 298 || c == 299) && table(row, 181).Number() == 0.0)
        return "no fragment described";
    return std::nullopt;
}

class WholeMoleculePass : public ::testing::Test {};

TEST_F(WholeMoleculePass, EveryColumnHasOneWriterAndIsFiniteOrEmptyForANamedReason) {
    ExampleRun example;
    ColumnWriterWatch watch(*example.run);
    example.Passes();
    watch.Finish();
    EXPECT_TRUE(watch.violations.empty())
        << watch.violations.size() << " cells, first " << watch.violations.front();
    const Table2<Cell>& table = example.run->DescriptorTable;

    // Every writer gives a value to some molecule: one that writes nothing
    // fails here, whatever reasons its Empty cells could have.
    std::map<std::string_view, bool> wrote;
    for (const DescriptorColumn& entry : kDescriptorColumns)
        for (long r = 1; r <= kMolecules; ++r)
            wrote[ColumnWriterName(entry.writer)] |= !table(r, entry.column).IsEmpty();
    for (const auto& [writer, any] : wrote) EXPECT_TRUE(any) << writer << " wrote nothing";

    const std::vector<OutputFacts> facts = FactsByRow(example);
    std::map<std::string, int> reasons;
    for (long r = 1; r <= kMolecules; ++r) {
        SCOPED_TRACE(example.names[static_cast<std::size_t>(r)]);
        for (long c = 1; c <= kLastWmDescriptorColumn; ++c) {
            const Cell& cell = table(r, c);
            if (cell.IsEmpty()) {
                const std::optional<std::string> reason =
                    ReasonForEmpty(example, watch, facts, r, c);
                EXPECT_TRUE(reason.has_value())
                    << "column " << c << " (" << DescriptorColumnEntry(c)->holds << ", by "
                    << DescriptorColumnWriter(c) << ") is Empty";
                if (reason) ++reasons[*reason];
                continue;
            }
            ASSERT_TRUE(cell.IsNumber()) << c;
            EXPECT_TRUE(std::isfinite(cell.Number())) << c;
        }
        for (long k = 1; k <= kMaxFragmentColumns + 1; ++k)
            EXPECT_TRUE(std::isfinite(example.run->FragmentPercents(r, k).Number())) << k;
    }
    for (const auto& [reason, count] : reasons)
        std::cout << "[ empty    ] " << count << " cells: " << reason << "\n";

    // What every molecule has: its pKa columns (20 without a pKa block) and
    // its water probe.
    for (long r = 1; r <= kMolecules; ++r)
        for (long c : {203L, 204L, 205L, 206L, 293L, 300L, 315L, 316L, 317L, 318L, 421L, 432L})
            EXPECT_TRUE(table(r, c).IsNumber()) << r << " " << c;

    // The registry's columns are contiguous from 1, each with its own
    // non-zero signature, its label and the output of a molecule that holds
    // the type; every other column is free.
    const Table2<Cell>& percents = example.run->FragmentPercents;
    std::set<double> signatures;
    long registered = 0;
    while (registered < kMaxFragmentColumns && !percents(0, registered + 1).IsEmpty()) ++registered;
    std::cout << "[ types    ] " << registered << " fragment types registered\n";
    for (long k = 1; k <= registered; ++k) {
        const double signature = percents(0, k).Number();
        EXPECT_NE(signature, 0.0) << k;
        EXPECT_TRUE(signatures.insert(signature).second) << k;
        EXPECT_FALSE(percents(FragmentLabelRow(kMolecules), k).Text().empty()) << k;
        const std::string specimen = percents(FragmentSpecimenRow(kMolecules), k).Text();
        long holder = 0;
        for (long r = 1; r <= kMolecules && holder == 0; ++r)
            if (specimen == example.names[static_cast<std::size_t>(r)] + ".out") holder = r;
        ASSERT_NE(holder, 0) << specimen;
        EXPECT_GT(example.run->FragmentCounts(holder, k).Number(), 0.0) << k;
    }
    for (long k = registered + 1; k <= kMaxFragmentColumns + 1; ++k) {
        EXPECT_TRUE(percents(0, k).IsEmpty()) << k;
        for (long r = 1; r <= kMolecules; ++r)
            EXPECT_EQ(example.run->FragmentCounts(r, k).Number(), 0.0) << r << " " << k;
    }

    for (const std::string& line : testing::ReadCrLfLines(example.dir / kReportFileName))
        EXPECT_EQ(line.find("A T T E N T I O N"), std::string::npos) << line;
}

// Each row is the same whether its molecule comes after the others (table
// order), before them (reverse order) or alone in a run of its own; and a
// second run gives the same tables, files and run-wide values.
TEST_F(WholeMoleculePass, RowsDependOnNeitherTheMoleculesBeforeNorTheRun) {
    ExampleRun first;
    first.Passes();
    const Table2<Cell>& table = first.run->DescriptorTable;
    auto expectSameRow = [&](const ExampleRun& other, long row) {
        for (long c = 1; c <= kLastWmDescriptorColumn; ++c)
            EXPECT_TRUE(SameCell(other.run->DescriptorTable(row, c), table(row, c)))
                << "row " << row << " column " << c;
        EXPECT_EQ(other.Types(row), first.Types(row)) << "row " << row;
    };

    ExampleRun reversed;
    for (long row = kMolecules; row >= 1; --row) reversed.Molecule(row);
    for (long row = 1; row <= kMolecules; ++row) expectSameRow(reversed, row);

    for (long row = 1; row <= kMolecules; row += 17) {
        ExampleRun alone;
        alone.Molecule(row);
        expectSameRow(alone, row);
    }

    ExampleRun second;
    second.Passes();
    const talmiro::Run& a = *first.run;
    const talmiro::Run& b = *second.run;
    ExpectSameTable(a.DescriptorTable, b.DescriptorTable);
    ExpectSameTable(a.FragmentCounts, b.FragmentCounts);
    ExpectSameTable(a.FragmentPercents, b.FragmentPercents);
    ExpectSameTable(a.TypeCounts, b.TypeCounts);
    ExpectSameTable(a.PairClassDistanceTable, b.PairClassDistanceTable);
    ExpectSameTable(a.FormulaElementCounts, b.FormulaElementCounts);
    ExpectSameTable(a.ChargeClassCounts, b.ChargeClassCounts);
    ExpectSameTable(a.BondIndexClassCounts, b.BondIndexClassCounts);
    ExpectSameTable(a.ReferenceMatch, b.ReferenceMatch);
    for (long r = 0; r <= a.ShapeMomentTable.LastRow(); ++r)
        for (long c = 0; c <= a.ShapeMomentTable.LastColumn(); ++c)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(a.ShapeMomentTable(r, c)),
                      std::bit_cast<std::uint32_t>(b.ShapeMomentTable(r, c)));
    EXPECT_EQ(a.MinFragmentEntropy, b.MinFragmentEntropy);
    EXPECT_EQ(a.PilotMolecule, b.PilotMolecule);
    const std::array<double, 6> gridA = {a.GridXMax, a.GridXMin, a.GridYMax,
                                         a.GridYMin, a.GridZMax, a.GridZMin};
    const std::array<double, 6> gridB = {b.GridXMax, b.GridXMin, b.GridYMax,
                                         b.GridYMin, b.GridZMax, b.GridZMin};
    EXPECT_EQ(gridA, gridB);
    for (const char* file : {"esolASHP.des", "rezultat.rez"})
        EXPECT_EQ(testing::ReadFile(first.dir / file), testing::ReadFile(second.dir / file))
            << file;
}

}  // namespace
}  // namespace talmiro
