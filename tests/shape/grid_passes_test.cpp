// The two 3-D passes: which lines each handles, the rows they give, and
// their progress lines.

#include "shape/grid_passes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/progress_surface.h"
#include "common/run_state.h"
#include "mopac/mopac_output_builder.h"
#include "shape/grid_descriptors.h"
#include "shape/probe_distance.h"
#include "support/run_tables.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

// The charge field at the origin (point 63 of the box of d = 2) of molecule
// k: a carbon at (3, 0, 0) with charge -0.01 k and an oxygen at (0, 0, 4)
// with charge 0.5.  It tells which molecule a row got.
double FieldOfMolecule(int k) {
    return -0.01 * k / 9.0 + 0.5 / 16.0;
}

constexpr long kOriginField = kChargeFieldOffset + 63;

// Table lines: 12 calibration molecules c1..c12 (c5's line ends "*") and 8
// prediction molecules p1..p8, one prediction line among the calibration
// lines; separators blank or TAB.
class GridPassesTest : public ::testing::Test {
protected:
    void SetUp() override {
        run_ = testing::MakeRun(dir_.Path());
        run_->Progress = &window_;
        std::vector<std::string> lines = {"Molecule\tlogS"};
        for (int k = 1; k <= 12; ++k) {
            std::string line = "c" + std::to_string(k) + (k % 2 ? "\t" : " ") + "-1.5";
            if (k == 5) line += " *";
            if (k == 3) line = "c3 2 .5";  // a blank inside the property plays no part
            lines.push_back(line);
            if (k == 6) lines.push_back("p1 ?");
        }
        for (int k = 2; k <= 8; ++k) lines.push_back("p" + std::to_string(k) + "\t?");
        run_->TableLineCount = static_cast<long>(lines.size()) - 1;
        for (std::size_t i = 0; i < lines.size(); ++i)
            run_->TableLines(static_cast<long>(i)) = lines[i];
        run_->CalibrationCount = 12;
        run_->PredictionCount = 8;

        // Molecule c_k is number k, p_k number 20 + k.
        for (int k = 1; k <= 12; ++k) Write("c" + std::to_string(k), k, k);
        for (int k = 1; k <= 8; ++k) Write("p" + std::to_string(k), 20 + k, 12 + k);
        BuildGridBox(*run_, {1, -1, 1, -1, 1, -1}, 2.0);
    }

    void Write(const std::string& name, int number, long row) {
        testing::MopacOutputPlan plan;
        plan.name = name;
        plan.atoms = {{"C", 3.0, 0.0, 0.0, -0.01 * number}, {"O", 0.0, 0.0, 4.0, 0.5}};
        testing::WriteFile(dir_ / (name + ".out"),
                           testing::JoinLines(testing::BuildMopacOutputLines(plan)));
        testing::SetDescriptorCell(*run_, row, 1, 2.0);
    }

    // The printed lines, and before which molecule (1, 2, ...) the window
    // was cleared.
    void Printed(std::vector<std::string>& lines, std::vector<std::size_t>& clears) const {
        for (const RecordingProgress::Call& call : window_.Calls()) {
            if (call.kind == RecordingProgress::Call::Kind::Clear)
                clears.push_back(lines.size() / 2 + 1);
            if (call.kind == RecordingProgress::Call::Kind::Print) lines.push_back(call.text);
        }
    }

    testing::TempDir dir_;
    RecordingProgress window_{240};
    std::unique_ptr<talmiro::Run> run_;
};

TEST_F(GridPassesTest, EachPassFillsItsRowsInTableOrder) {
    RunCalibration3DPass(*run_);
    EXPECT_EQ(run_->MoleculeIndex, 13);
    EXPECT_EQ(run_->CurrentMoleculeName, "c12");
    RunPrediction3DPass(*run_);
    EXPECT_EQ(run_->MoleculeIndex, 21);
    EXPECT_EQ(run_->CurrentMoleculeName, "p8");
    ASSERT_NE(run_->StopFlag, 1);
    for (int k = 1; k <= 12; ++k)
        EXPECT_DOUBLE_EQ(run_->DescriptorTable(k, kOriginField).Number(), FieldOfMolecule(k)) << k;
    for (int k = 1; k <= 8; ++k)
        EXPECT_DOUBLE_EQ(run_->DescriptorTable(12 + k, kOriginField).Number(),
                         FieldOfMolecule(20 + k))
            << k;
    EXPECT_TRUE(run_->DescriptorTable(21, kOriginField).IsEmpty());
    EXPECT_TRUE(run_->DescriptorTable(0, kOriginField).IsEmpty());
}

TEST_F(GridPassesTest, ProgressLinesContinueOnRowsThatAreMultiplesOfTen) {
    RunCalibration3DPass(*run_);
    RunPrediction3DPass(*run_);
    std::vector<std::string> lines;
    std::vector<std::size_t> clears;
    Printed(lines, clears);
    ASSERT_EQ(lines.size(), 40u);
    const std::string continuation = "      computation of the 3D descriptors ...";
    for (std::size_t m = 1; m <= 20; ++m) {
        EXPECT_EQ(lines[2 * m - 2], "");
        const std::string name = m <= 12 ? "c" + std::to_string(m) : "p" + std::to_string(m - 12);
        EXPECT_EQ(lines[2 * m - 1],
                  "           Analyzing the molecule " + name + (m % 10 == 0 ? continuation : ""))
            << m;
    }
    // Two lines of 240 twips per molecule: 8640 after 18 molecules, past 8600,
    // so the window is cleared just before the 19th (the prediction pass
    // goes on where the calibration pass left the window).
    EXPECT_EQ(clears, std::vector<std::size_t>{19});
}

TEST_F(GridPassesTest, DuringTheSearchTheCalibrationPassNamesTheSearch) {
    run_->ProbeSearchActive = 1;
    RunCalibration3DPass(*run_);
    RunPrediction3DPass(*run_);
    std::vector<std::string> lines;
    std::vector<std::size_t> clears;
    Printed(lines, clears);
    ASSERT_EQ(lines.size(), 40u);
    EXPECT_EQ(lines[19],
              "           Analyzing the molecule c10      computation of the optimum value for "
              "probe atom distance ...");
    EXPECT_EQ(lines[39],
              "           Analyzing the molecule p8      computation of the 3D descriptors ...");
}

TEST_F(GridPassesTest, AWindowAtExactly8600IsNotCleared) {
    window_.SetPosition(0, 8600);
    RunPrediction3DPass(*run_);
    std::vector<std::string> lines;
    std::vector<std::size_t> clears;
    Printed(lines, clears);
    // 8600, then 9080 after the first molecule: cleared before the second.
    EXPECT_EQ(clears, std::vector<std::size_t>{2});
}

// A molecule whose output can no longer be read stops the run; the pass
// leaves at once, with MoleculeIndex at that molecule's row.
TEST_F(GridPassesTest, APassLeavesAtOnceWhenAMoleculeStopsTheRun) {
    std::filesystem::remove(dir_ / "c4.out");
    RunCalibration3DPass(*run_);
    EXPECT_EQ(run_->StopFlag, 1);
    EXPECT_EQ(run_->MoleculeIndex, 4);
    EXPECT_EQ(run_->CurrentMoleculeName, "c4");
    EXPECT_TRUE(run_->DescriptorTable(5, kOriginField).IsEmpty());
    EXPECT_DOUBLE_EQ(run_->DescriptorTable(3, kOriginField).Number(), FieldOfMolecule(3));
}

}  // namespace
}  // namespace talmiro
