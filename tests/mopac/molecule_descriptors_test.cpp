#include "mopac/molecule_descriptors.h"

#include <gtest/gtest.h>

#include "common/progress_surface.h"
#include "mopac_test_support.h"

namespace talmiro {
namespace {

class MoleculeFrame : public testing::MopacRunTest {
protected:
    RecordingProgress progress_;
};

TEST_F(MoleculeFrame, HandsControlToTheEventLoopOnceThenReadsTheOutput) {
    run_->Progress = &progress_;
    WriteOutput("Ethanol", testing::BuildMopacOutputLines());
    Select("Ethanol");
    ComputeMoleculeDescriptors(*run_);
    EXPECT_EQ(progress_.DoEventsCount(), 1);
    EXPECT_EQ(run_->StopFlag, 0);
    EXPECT_EQ(run_->AtomCount, 9);
    EXPECT_EQ(Column(1).Number(), 9.0);
}

// A refused output ends the call at once with the stop raised.
TEST_F(MoleculeFrame, ReturnsAtOnceWhenTheFirstPassStops) {
    run_->Progress = &progress_;
    testing::MopacOutputPlan plan;
    plan.method = "MNDO";
    WriteOutput("Ethanol", testing::BuildMopacOutputLines(plan));
    Select("Ethanol");
    ComputeMoleculeDescriptors(*run_);
    EXPECT_EQ(progress_.DoEventsCount(), 1);
    EXPECT_EQ(run_->StopFlag, 1);
    EXPECT_FALSE(Report().empty());
}

}  // namespace
}  // namespace talmiro
