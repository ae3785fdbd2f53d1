#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/run_state.h"
#include "models/chemical_classes.h"
#include "mopac/molecule_descriptors.h"
#include "support/run_tables.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

struct ExpectedClass {
    const char* molecule;
    long chemicalClass;
};

// Real example molecules through the whole-molecule procedure, then
// classified: the class follows from the structure (48·A + 16·f + S + 1).
TEST(ChemicalClassesOfExamples, AgreeWithTheStructures) {
    const std::vector<ExpectedClass> expected = {
        // Nothing of the six features: class 1.
        {"2-Butanone", 1},
        // One halogen, nothing else: S = {e} = 4.
        {"1-Bromopropane", 5},
        // A carbon-only aromatic ring: f = 1.
        {"Benzene", 17},
        {"Toluene", 17},
        // A ring nitrogen is an aromatic atom heavier than 12.5: f = 2.
        {"3_5-Dimethylpyridine", 33},
        // One O-H bond: A = 1.
        {"1-Propanol", 49},
        // Phenol O-H (A = 1), carbon-only ring (f = 1), the nitro group's
        // N-O bonds above the first limit (S = {b} = 1).
        {"p-Nitrophenol", 66},
        // Phenol O-H, carbon-only ring, the nitrile's C-N triple bond and
        // bromine: S = {c, e} = 9.
        {"bromoxynil", 74},
    };
    testing::TempDir work;
    auto run = testing::MakeRun(work.Path());
    run->TableFileName = "esolA";
    run->CalibrationCount = static_cast<long>(expected.size());
    testing::DimensionMoleculeTables(*run);
    const std::filesystem::path examples = std::filesystem::path(TALMIRO_EXAMPLES_DIR) / "esol";
    for (long k = 1; k <= run->CalibrationCount; ++k) {
        const std::string name = expected[static_cast<std::size_t>(k - 1)].molecule;
        std::filesystem::copy_file(examples / (name + ".out"), work / (name + ".out"));
        run->MoleculeIndex = k;
        run->CurrentMoleculeName = name;
        testing::SetDescriptorCell(*run, k, kMoleculeNameColumn, name);
        ComputeMoleculeDescriptors(*run);
        ASSERT_EQ(run->StopFlag, 0) << name;
    }
    AssignChemicalClass(*run);
    for (long k = 1; k <= run->CalibrationCount; ++k) {
        const ExpectedClass& e = expected[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(run->ClassTable(k, 3).Number(), e.chemicalClass) << e.molecule;
    }
}

}  // namespace
}  // namespace talmiro
