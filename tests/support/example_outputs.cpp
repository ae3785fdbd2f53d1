/*
 * Sets up an esol example run and walks its molecules one by one. The table's names set the
 * calibration count, and each molecule's output is copied into the run's own directory just before
 * the procedure reads it.
 */
#include "support/example_outputs.h"

#include <gtest/gtest.h>

#include "common/input_items.h"
#include "mopac/molecule_descriptors.h"
#include "support/run_tables.h"

namespace talmiro::testing {

std::filesystem::path EsolExampleDir() {
    return std::filesystem::path(TALMIRO_EXAMPLES_DIR) / "esol";
}

std::vector<std::string> EsolExampleNames() {
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadAllItems(EsolExampleDir() / "esolA", lines));
    std::vector<std::string> names;
    for (std::size_t k = 1; k < lines.size(); ++k)
        names.push_back(lines[k].substr(0, lines[k].find_first_of("\t ")));
    return names;
}

// TableFileName and CalibrationCount are set before DimensionMoleculeTables, so the tables are
// sized from them.
EsolExampleRun::EsolExampleRun() : run_(MakeRun(work_.Path())), names_(EsolExampleNames()) {
    run_->TableFileName = "esolA";
    run_->CalibrationCount = static_cast<long>(names_.size());
    DimensionMoleculeTables(*run_);
}

void EsolExampleRun::ForEachMolecule(const std::function<void(const Molecule&)>& check,
                                     void (*procedure)(Run&)) {
    for (std::size_t k = 0; k < names_.size(); ++k) {
        const std::string& name = names_[k];
        SCOPED_TRACE(name);
        const std::filesystem::path output = work_ / (name + ".out");
        // The copy is removed after check, so the same name never meets an earlier copy when it is
        // copied in again.
        std::filesystem::copy_file(EsolExampleDir() / (name + ".out"), output);
        // Rows are numbered from 1, so names_[0] is row 1.
        run_->MoleculeIndex = static_cast<long>(k) + 1;
        run_->CurrentMoleculeName = name;
        procedure(*run_);
        if (run_->StopFlag != 0) {
            ADD_FAILURE() << "the run stopped at " << name;
            return;
        }
        check({run_->MoleculeIndex, name, output});
        std::filesystem::remove(output);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

void EsolExampleRun::ForEachMolecule(const std::function<void(const Molecule&)>& check) {
    ForEachMolecule(check, ComputeMoleculeDescriptors);
}

}  // namespace talmiro::testing
