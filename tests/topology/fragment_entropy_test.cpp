#include "topology/fragment_entropy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "common/number_rules.h"
#include "common/run_state.h"
#include "support/hand_built_molecule.h"

namespace talmiro {
namespace {

constexpr long kCalibration = 3, kPrediction = 2;

class FragmentEntropy : public ::testing::Test {
protected:
    void SetUp() override {
        run_->CalibrationCount = kCalibration;
        run_->PredictionCount = kPrediction;
        // As the run set-up leaves the table: rows 1..N+M hold 0.
        run_->FragmentPercents.Dimension(kCalibration + kPrediction + 6, 501);
        run_->FragmentPercents.Fill(1, kCalibration + kPrediction, 1, 501, Cell(0));
        run_->MinFragmentEntropy = 100.0f;
    }

    // Molecule `row` with the molar mass and the percents of types 1, 2, ...
    // as the registry writes them; computes its entropy.
    void Compute(long row, double molarMass, const std::vector<double>& percents) {
        run_->MoleculeIndex = row;
        run_->Molecule.Composition.MolarMass = molarMass;
        long k = 0;
        for (double p : percents) run_->FragmentPercents(row, ++k) = Cell(p);
        ComputeFragmentEntropy(*run_);
    }
    double Column(long column) const {
        return run_->DescriptorTable(run_->MoleculeIndex, column).Number();
    }

    std::unique_ptr<talmiro::Run> run_ = testing::MakeMoleculeRun();
};

// -sum p ln p with p = (single-precision percent) / (100 + 1/M), over the
// shares above the floor.
double Entropy(double molarMass, const std::vector<double>& percents, double floor) {
    double s = 0.0;
    for (double w : percents) {
        const double p = static_cast<double>(static_cast<float>(w)) / (100.0 + 1.0 / molarMass);
        if (p > floor) s += p * std::log(p);
    }
    return -s;
}

TEST_F(FragmentEntropy, OneTypeIsTheWholeMolecule) {
    const double m = 78.12;
    Compute(1, m, {Round4HalfUp(100.0 + 1.0 / m)});
    EXPECT_NEAR(Column(467), 0.0, 1e-6);
    EXPECT_NEAR(Column(463), 0.0, 1e-6);
    // Its rounded entropy is 0, which the minimum never keeps.
    EXPECT_EQ(run_->MinFragmentEntropy, 0.0001f);
}

TEST_F(FragmentEntropy, SmallTypesCountOnlyInTheWholeEntropy) {
    const double m = 122.12;
    // Shares about 0.6, 0.39, 0.005 and exactly 0.01 of the whole.
    const double whole = 100.0 + 1.0 / m;
    const std::vector<double> percents = {Round4HalfUp((100.0 * 73.3 + 1.0) / m),
                                          Round4HalfUp((100.0 * 47.6 + 1.0) / m), 0.5,
                                          static_cast<double>(static_cast<float>(0.01 * whole))};
    Compute(2, m, percents);
    EXPECT_NEAR(Column(467), Entropy(m, percents, 0.01), 1e-12);
    EXPECT_NEAR(Column(463), Entropy(m, percents, 0.0), 1e-12);
    EXPECT_GT(Column(463), Column(467) + 0.02);
    // Only small types: 467 is 0, 463 is not.
    Compute(3, m, {0.0, 0.0, 0.9, 0.7});
    EXPECT_EQ(Column(467), 0.0);
    EXPECT_NEAR(Column(463), Entropy(m, {0.9, 0.7}, 0.0), 1e-12);
}

TEST_F(FragmentEntropy, NoTypeGivesZeroAndTheMinimumNeverZero) {
    Compute(1, 50.0, {});
    EXPECT_FALSE(run_->DescriptorTable(1, 467).IsEmpty());
    EXPECT_EQ(Column(467), 0.0);
    EXPECT_EQ(Column(463), 0.0);
    EXPECT_EQ(run_->MinFragmentEntropy, 0.0001f);
}

// The minimum: lowered by calibration molecules only, to the rounded value,
// and only by an unrounded entropy below the stored one.
TEST_F(FragmentEntropy, TheCalibrationMinimum) {
    const double m = 100.0;
    // Two types of shares x and 1 - x (percent a and 100 - a of 100 + 1/M).
    const auto percentsOf = [&](double a) {
        return std::vector<double>{a, Round4HalfUp(100.0 + 1.0 / m - a)};
    };
    const auto entropyOf = [&](double a) { return Entropy(m, percentsOf(a), 0.01); };
    // The first a (from a0, step 0.0001) whose entropy lies in (low, high).
    const auto find = [&](double a0, double low, double high) {
        for (long step = 0; step < 200000; ++step) {
            const double a = Round4HalfUp(a0 + 0.0001 * static_cast<double>(step));
            const double h = entropyOf(a);
            if (h > low && h < high) return a;
        }
        ADD_FAILURE() << "no percent gives an entropy in (" << low << ", " << high << ")";
        return a0;
    };

    Compute(1, m, percentsOf(50.0));
    const double first = Column(467);
    EXPECT_NEAR(first, std::log(2.0), 1e-4);
    EXPECT_EQ(run_->MinFragmentEntropy, static_cast<float>(Round4HalfUp(first)));

    Compute(2, m, percentsOf(20.0));
    const double second = Column(467);
    ASSERT_LT(second, first);
    const float stored = static_cast<float>(Round4HalfUp(second));
    EXPECT_EQ(run_->MinFragmentEntropy, stored);

    // Above the stored value but rounding to it: unchanged.
    const double min = static_cast<double>(stored);
    Compute(3, m, percentsOf(find(15.0, min, min + 0.00004)));
    EXPECT_GT(Column(467), min);
    EXPECT_EQ(run_->MinFragmentEntropy, stored);
    // Below it by less than half of 0.0001: the same value again.
    Compute(3, m, percentsOf(find(15.0, min - 0.00004, min)));
    EXPECT_LT(Column(467), min);
    EXPECT_EQ(run_->MinFragmentEntropy, stored);

    // Prediction molecules leave the minimum alone, however low.
    Compute(4, m, percentsOf(2.0));
    EXPECT_LT(Column(467), min);
    Compute(5, m, {});
    EXPECT_EQ(Column(467), 0.0);
    EXPECT_EQ(run_->MinFragmentEntropy, stored);
}

// Without a molar mass the share cannot be taken: both columns stay Empty
// and the minimum is untouched.
TEST_F(FragmentEntropy, NoMolarMass) {
    Compute(1, 0.0, {50.0, 50.0});
    EXPECT_TRUE(run_->DescriptorTable(1, 467).IsEmpty());
    EXPECT_TRUE(run_->DescriptorTable(1, 463).IsEmpty());
    EXPECT_EQ(run_->MinFragmentEntropy, 100.0f);
}

}  // namespace
}  // namespace talmiro
