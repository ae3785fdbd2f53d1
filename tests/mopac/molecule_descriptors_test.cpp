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

// Notes what the run had read when the event loop first got control.
class FirstHandOverProbe : public NullProgress {
public:
    explicit FirstHandOverProbe(const Run& run) : run_(run) {}
    void DoEvents() override {
        if (handOvers_++ == 0) atomCountAtFirst_ = run_.AtomCount;
    }
    long HandOvers() const { return handOvers_; }
    long AtomCountAtFirst() const { return atomCountAtFirst_; }

private:
    const Run& run_;
    long handOvers_ = 0;
    long atomCountAtFirst_ = -1;
};

// The progress lines of the molecule loop appear before the output is read;
// the surfaces and the volume hand over again inside their loops.
TEST_F(MoleculeFrame, HandsControlToTheEventLoopBeforeReadingTheOutput) {
    FirstHandOverProbe probe(*run_);
    run_->Progress = &probe;
    WriteOutput("Ethanol", testing::BuildMopacOutputLines());
    Select("Ethanol");
    ComputeMoleculeDescriptors(*run_);
    EXPECT_GE(probe.HandOvers(), 1);
    EXPECT_EQ(probe.AtomCountAtFirst(), 0);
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

// The second pass puts every atom's net charge, coordinates and element
// parameters into the model; the values are those printed in the output.
TEST_F(MoleculeFrame, SecondPassFillsTheAtomsOfARealOutput) {
    CopyFixture("legacy-pm6", "1-Propanol");
    Select("1-Propanol");
    ComputeMoleculeDescriptors(*run_);
    ASSERT_EQ(run_->StopFlag, 0);
    ASSERT_EQ(run_->AtomCount, 12);
    const Table2<double>& atoms = run_->Molecule.AtomTable;
    // "    1          C          -0.451990" and "     4         O       4.4509  1.3848 -0.2774"
    EXPECT_DOUBLE_EQ(atoms(1, kAtomCharge), -0.451990);
    EXPECT_DOUBLE_EQ(atoms(4, kAtomCharge), -0.553428);
    EXPECT_DOUBLE_EQ(atoms(4, kAtomMass), 16.00);
    EXPECT_DOUBLE_EQ(atoms(4, kAtomRadius), 1.52);
    EXPECT_DOUBLE_EQ(atoms(5, kAtomMass), 1.01);
    EXPECT_DOUBLE_EQ(atoms(12, kAtomMass), 1.01);
    EXPECT_EQ(atoms(13, kAtomMass), 0.0);
}

}  // namespace
}  // namespace talmiro
