#include "mopac/element_charge_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/element_recognition.h"
#include "common/run_state.h"
#include "support/hand_built_molecule.h"

namespace talmiro {
namespace {

using testing::AddAtom;

// Sample standard deviation (n - 1), 0 for fewer than two values.
double SampleDeviation(const std::vector<double>& values) {
    if (values.size() < 2) return 0.0;
    double mean = 0.0;
    for (double v : values) mean += v;
    mean /= static_cast<double>(values.size());
    double squares = 0.0;
    for (double v : values) squares += (v - mean) * (v - mean);
    return std::sqrt(squares / static_cast<double>(values.size() - 1));
}

class ElementCharges : public ::testing::Test {
protected:
    Cell Column(long column) const { return run_->DescriptorTable(run_->MoleculeIndex, column); }
    double Value(long column) const { return Column(column).Number(); }
    double Sum(Element e) const {
        return run_->Molecule.ElementCharges.ElementChargeSum[static_cast<std::size_t>(e)];
    }

    std::unique_ptr<talmiro::Run> run_ = testing::MakeMoleculeRun();
};

TEST_F(ElementCharges, ExtremesSumsSpreadsAndCombinations) {
    AddAtom(*run_, "C", 0, 0, 0, -0.20);
    AddAtom(*run_, "H", 1, 0, 0, 0.15);
    AddAtom(*run_, "H", 0, 1, 0, 0.10);
    AddAtom(*run_, "N", 0, 0, 1.4, -0.35);  // 4: the smallest charge
    AddAtom(*run_, "O", 2, 0, 0, -0.30);
    AddAtom(*run_, "I", 0, 3, 0, -0.123456789);
    AddAtom(*run_, "I", 0, -3, 0, 0.05);
    AddAtom(*run_, "Se", 5, 0, 0, 0.45);   // 8: the largest, no column of its own
    AddAtom(*run_, "Xx", 0, 0, 5, -0.20);  // other elements: 100 and Na
    AddAtom(*run_, "Na", 0, 0, -5, 0.30);
    const std::vector<double> q = {-0.20,        0.15, 0.10, -0.35, -0.30,
                                   -0.123456789, 0.05, 0.45, -0.20, 0.30};
    ComputeElementChargeStatistics(*run_);

    // H, C, N, O, F, Cl, Br, I, S, P, B, Si, As: largest then smallest.
    const std::vector<double> extremes = {0.15, 0.10, -0.20, -0.20, -0.35, -0.35, -0.30, -0.30, 0,
                                          0,    0,    0,     0,     0,     0.05,  0,     0,     0,
                                          0,    0,    0,     0,     0,     0,     0,     0};
    for (long c = 74; c <= 99; ++c)
        if (c != 89) {
            EXPECT_DOUBLE_EQ(Value(c), extremes[static_cast<std::size_t>(c - 74)]) << c;
        }
    // The iodine minimum is held in single precision, its maximum is not.
    EXPECT_EQ(Column(89).GetKind(), Cell::Kind::Single);
    EXPECT_EQ(Value(89), static_cast<double>(static_cast<float>(-0.123456789)));
    EXPECT_NE(Value(89), -0.123456789);
    EXPECT_EQ(Column(88).GetKind(), Cell::Kind::Double);

    EXPECT_DOUBLE_EQ(Value(100), -0.35);  // N below O; S and P absent count 0
    EXPECT_DOUBLE_EQ(Value(101), 0.45);   // atoms heavier than 5
    EXPECT_DOUBLE_EQ(Value(102), -0.35);
    EXPECT_DOUBLE_EQ(Value(103), 0.30);  // Na; the mass-100 atom is negative
    EXPECT_DOUBLE_EQ(Value(104), 0.45);
    EXPECT_DOUBLE_EQ(Value(105), -0.35);
    double absolute = 0.0;
    for (double v : q) absolute += std::abs(v);
    EXPECT_DOUBLE_EQ(Value(106), absolute);
    EXPECT_DOUBLE_EQ(run_->Molecule.ElementCharges.TotalAbsoluteCharge, absolute);
    EXPECT_DOUBLE_EQ(Value(392), absolute / 10);
    EXPECT_DOUBLE_EQ(Value(129), 0.80);
    // Atoms 8 (5, 0, 0) and 4 (0, 0, 1.4): squared distance 25 + 1.96.
    EXPECT_DOUBLE_EQ(Value(130), 0.80 / 26.96);
    EXPECT_DOUBLE_EQ(Value(319), -0.35 + 2 * 0.15);

    std::vector<double> positive, negative;
    for (double v : q) (v > 0 ? positive : negative).push_back(v);
    EXPECT_DOUBLE_EQ(Value(407), 1000 * SampleDeviation(positive) * SampleDeviation(negative) /
                                     SampleDeviation(q));

    EXPECT_DOUBLE_EQ(Sum(Element::H), 0.25);
    EXPECT_DOUBLE_EQ(Sum(Element::C), -0.20);
    EXPECT_DOUBLE_EQ(Sum(Element::I), -0.123456789 + 0.05);
    EXPECT_EQ(Sum(Element::Cl), 0.0);
    EXPECT_EQ(Sum(Element::Se), 0.0);
}

// One positive atom: no positive spread, column 407 is 0.  Phosphorus
// whose smallest charge is positive, without N, O, S: column 100 takes the
// absent elements' 0.  No hydrogen: column 319 equals column 100.
TEST_F(ElementCharges, OnePositiveAtomAndAbsentElements) {
    AddAtom(*run_, "P", 0, 0, 0, 0.40);
    AddAtom(*run_, "Cl", 2, 0, 0, -0.10);
    AddAtom(*run_, "Cl", 0, 2, 0, -0.30);
    ComputeElementChargeStatistics(*run_);
    EXPECT_EQ(Value(407), 0.0);
    EXPECT_FALSE(Column(407).IsEmpty());
    EXPECT_EQ(Value(100), 0.0);
    EXPECT_EQ(Value(74), 0.0);
    EXPECT_EQ(Value(319), 0.0);
    EXPECT_DOUBLE_EQ(Value(84), -0.10);
    EXPECT_DOUBLE_EQ(Value(85), -0.30);
    EXPECT_DOUBLE_EQ(Value(92), 0.40);
    EXPECT_DOUBLE_EQ(Value(93), 0.40);
}

// Of two atoms sharing the largest charge the lower-numbered one counts.
TEST_F(ElementCharges, TheLowerNumberedAtomHoldsASharedExtreme) {
    AddAtom(*run_, "C", 0, 0, 0, 0.20);
    AddAtom(*run_, "C", 3, 0, 0, 0.20);
    AddAtom(*run_, "O", 0, 1, 0, -0.40);
    ComputeElementChargeStatistics(*run_);
    EXPECT_DOUBLE_EQ(Value(130), 0.60 / 1.0);
}

// Only atoms of mass 5 or less: columns 101 and 102 are 0, not +-100.
TEST_F(ElementCharges, NoAtomHeavierThanFive) {
    AddAtom(*run_, "H", 0, 0, 0, 0.10);
    AddAtom(*run_, "H", 0.74, 0, 0, -0.10);
    ComputeElementChargeStatistics(*run_);
    EXPECT_EQ(Value(101), 0.0);
    EXPECT_EQ(Value(102), 0.0);
    EXPECT_FALSE(Column(101).IsEmpty());
    EXPECT_DOUBLE_EQ(Value(130), 0.20 / (0.74 * 0.74));
}

// Equal charges: no spread to divide by and both extremes on one atom, so
// columns 407 and 130 stay Empty; the empty sign groups have mean 0.
TEST_F(ElementCharges, EqualChargesLeaveTheRatiosEmpty) {
    AddAtom(*run_, "C", 0, 0, 0, 0.0);
    AddAtom(*run_, "C", 1.5, 0, 0, 0.0);
    ComputeElementChargeStatistics(*run_);
    EXPECT_TRUE(Column(407).IsEmpty());
    EXPECT_TRUE(Column(130).IsEmpty());
    EXPECT_EQ(Value(129), 0.0);
    EXPECT_FALSE(Column(129).IsEmpty());
}

}  // namespace
}  // namespace talmiro
