#include <gtest/gtest.h>

#include <filesystem>

#include "common/run_state.h"
#include "mopac/molecule_descriptors.h"
#include "support/run_tables.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

// Column 216 multiplies the fragment column 214 by the exposed-charge column
// 215, which the shape charges write before the fragments are described.
// Worked by hand for Benzene: one fragment of all twelve atoms (the aromatic
// C-C bonds lie above the first limit, C-H bonds always join) whose charge
// spread is its largest hydrogen charge, 0.143657; 214 = ln(108.64) /
// (0.5 + 0.143657) = 7.283444 with the COSMO volume 108.64; 215 = 7.730813
// from the exposed hydrogens' histogram; 216 = 214 x 215 = 56.3069.
TEST(FragmentExposureProduct, BenzeneWorkedByHand) {
    testing::TempDir work;
    auto run = testing::MakeRun(work.Path());
    run->TableFileName = "esolA";
    run->CalibrationCount = 1;
    testing::DimensionMoleculeTables(*run);
    std::filesystem::copy_file(std::filesystem::path(TALMIRO_EXAMPLES_DIR) / "esol" / "Benzene.out",
                               work / "Benzene.out");
    run->MoleculeIndex = 1;
    run->CurrentMoleculeName = "Benzene";
    ComputeMoleculeDescriptors(*run);
    ASSERT_EQ(run->StopFlag, 0);
    EXPECT_EQ(run->DescriptorTable(1, 181).Number(), 1.0);
    EXPECT_NEAR(run->DescriptorTable(1, 214).Number(), 7.283444, 1e-6);
    EXPECT_NEAR(run->DescriptorTable(1, 215).Number(), 7.730813, 1e-6);
    EXPECT_NEAR(run->DescriptorTable(1, 216).Number(), 56.3069, 1e-4);
}

}  // namespace
}  // namespace talmiro
