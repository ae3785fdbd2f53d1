#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/report_file.h"
#include "common/run_state.h"
#include "common/step_observer.h"
#include "mopac_output_builder.h"
#include "support/report_lines.h"
#include "support/run_tables.h"
#include "support/test_files.h"

namespace talmiro::testing {

// Keeps BondIndexMatrix as the ring perception receives it: the matrix the
// bond orders built, before the ring perception prunes it in place.
class UnprunedMatrix : public StepObserver {
public:
    // Observes run's per-molecule procedure from now on.
    void Watch(Run& run) {
        run_ = &run;
        run.Observer = this;
    }
    void StepCalled(std::string_view step, long) override {
        if (step == "ComputeRingDescriptors") matrix = run_->Molecule.BondIndexMatrix;
    }
    Table2<double> matrix{"UnprunedBondIndexMatrix"};

private:
    const Run* run_ = nullptr;
};

// A run in a fresh directory with three molecule rows, the per-molecule
// tables dimensioned and cleared as the pipeline leaves them, and molecule 1
// current.
class MopacRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        run_ = MakeRun(dir_.Path());
        run_->CalibrationCount = 2;
        run_->PredictionCount = 1;
        DimensionMoleculeTables(*run_);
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

// The lines of a text file, CR dropped, so that an output saved with CR LF
// reads as one saved with LF.
inline std::vector<std::string> FileLines(const std::filesystem::path& path) {
    std::istringstream in(ReadFile(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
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
