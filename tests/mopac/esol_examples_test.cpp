#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/input_items.h"
#include "common/mopac_records.h"
#include "mopac/mopac_output.h"
#include "mopac_test_support.h"

namespace talmiro {
namespace {

// The example working directory: every molecule of its QSPR table passes
// the first pass, with the atom count its own formula line states
// ("Empirical Formula: C3 H8 O  =    12 atoms"), every atom an element with
// a column of its own, and the reduced scan agreeing.
TEST(EsolExamples, EveryOutputPassesTheFirstPass) {
    const std::filesystem::path examples = std::filesystem::path(TALMIRO_EXAMPLES_DIR) / "esol";
    std::vector<std::string> tableLines;
    ASSERT_TRUE(ReadAllItems(examples / "esolA", tableLines));
    ASSERT_EQ(tableLines.size(), 121u);

    // Each output is read from a copy, so a stop would write its report
    // block here and never into the example folder.
    testing::TempDir work;
    auto run = testing::MakeRun(work.Path());
    const long molecules = static_cast<long>(tableLines.size()) - 1;
    run->FormulaElementCounts.Dimension(molecules, 14);
    run->FormulaElementCounts.Fill(1, molecules, 1, 14, Cell(0));
    for (long k = 1; k <= molecules; ++k) {
        const std::string& line = tableLines[static_cast<std::size_t>(k)];
        const std::string name = line.substr(0, line.find_first_of("\t "));
        SCOPED_TRACE(name);
        std::filesystem::copy_file(examples / (name + ".out"), work / (name + ".out"));
        run->MoleculeIndex = k;
        run->CurrentMoleculeName = name;
        ReadMopacOutput(*run);
        ASSERT_EQ(run->StopFlag, 0);
        EXPECT_EQ(run->BondIndexLimit1, 1.0506);

        const std::string& formula = run->EmpiricalFormulaRecord;
        const std::size_t equals = formula.find('=');
        ASSERT_NE(equals, std::string::npos);
        EXPECT_EQ(run->AtomCount, std::stol(formula.substr(equals + 1)));
        EXPECT_EQ(run->FormulaElementCounts(k, 14).Number(), 0.0);
        EXPECT_GT(run->DescriptorTable(k, 434).Number(), 0.0);

        const long net = run->RecNet, hybrid = run->RecHybrid, atoms = run->AtomCount;
        ScanChargeTablePositions(*run);
        EXPECT_EQ(run->RecNet, net);
        EXPECT_EQ(run->RecHybrid, hybrid);
        EXPECT_EQ(run->AtomCount, atoms);
        std::filesystem::remove(work / (name + ".out"));
    }
    EXPECT_FALSE(std::filesystem::exists(work / "rezultat.rez"));
}

}  // namespace
}  // namespace talmiro
