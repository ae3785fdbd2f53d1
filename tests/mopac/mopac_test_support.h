#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/report_file.h"
#include "common/run_state.h"
#include "mopac_output_builder.h"
#include "support/test_files.h"

namespace talmiro::testing {

// A run in a fresh directory with three molecule rows, FormulaElementCounts
// and PairClassDistanceTable dimensioned and cleared as the pre-check leaves
// them, the overlap count at its start value 20 and molecule 1 current.
class MopacRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        run_ = MakeRun(dir_.Path());
        run_->CalibrationCount = 2;
        run_->PredictionCount = 1;
        run_->FormulaElementCounts.Dimension(3, 14);
        run_->FormulaElementCounts.Fill(1, 3, 1, 14, Cell(0));
        run_->PairClassDistanceTable.Dimension(3, kPairClassLastColumn);
        run_->PairClassDistanceTable.Fill(1, 3, 1, kPairClassLastColumn, Cell(0));
        run_->OverlappedAtomCount = 20;
        run_->MoleculeIndex = 1;
    }

    void WriteOutput(const std::string& name, const std::vector<std::string>& lines) {
        WriteFile(dir_ / (name + ".out"), JoinLines(lines));
    }
    // Copies tests/fixtures/<folder>/<name>.out into the run's directory.
    void CopyFixture(const std::string& folder, const std::string& name) {
        std::filesystem::copy_file(
            std::filesystem::path(TALMIRO_FIXTURES_DIR) / folder / (name + ".out"),
            dir_ / (name + ".out"), std::filesystem::copy_options::overwrite_existing);
    }
    void Select(const std::string& name) { run_->CurrentMoleculeName = name; }

    Cell Column(long column) const { return run_->DescriptorTable(run_->MoleculeIndex, column); }
    Cell Count(long column) const {
        return run_->FormulaElementCounts(run_->MoleculeIndex, column);
    }

    // The report's lines, none when no block was written.
    std::vector<std::string> Report() const {
        const auto path = dir_ / kReportFileName;
        return std::filesystem::exists(path) ? ReadCrLfLines(path) : std::vector<std::string>{};
    }

    TempDir dir_;
    std::unique_ptr<talmiro::Run> run_;
};

// The attention block around message lines, as the report shows it.
inline std::vector<std::string> AttentionBlock(const std::vector<std::string>& message) {
    std::vector<std::string> lines = {"", "     A T T E N T I O N !", ""};
    lines.insert(lines.end(), message.begin(), message.end());
    return lines;
}

// The block that asks the user to compute a molecule again.
inline std::vector<std::string> RepeatAnalysisBlock(const std::string& name,
                                                    const std::vector<std::string>& reasons) {
    std::vector<std::string> message = {"     Regarding " + name + " molecule ..."};
    message.insert(message.end(), reasons.begin(), reasons.end());
    message.push_back("     You must repeat the MOPAC analysis for this molecule.");
    return AttentionBlock(message);
}

}  // namespace talmiro::testing
