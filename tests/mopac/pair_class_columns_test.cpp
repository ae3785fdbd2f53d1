#include "mopac/pair_class_columns.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>

#include "mopac_test_support.h"

namespace talmiro {
namespace {

// Until the pair-class terms are computed per pair, the accumulators are
// set here by hand, through the one way terms enter them.
class PairClassColumns : public testing::MopacRunTest {
protected:
    void SetUp() override {
        MopacRunTest::SetUp();
        run_->Molecule = MoleculeModel{};
    }
    void Add(PairTermClass pairClass, std::initializer_list<double> terms) {
        for (double t : terms) run_->Molecule.PairClasses.AddTerm(pairClass, t);
    }
};

TEST_F(PairClassColumns, MinimumMeanAndMaximumPerClass) {
    Add(kTermCH, {3.2, -1.5, 0.4});
    Add(kTermOH, {140.0});  // above the former start value of the maximum
    Add(kTermNH, {-100.0, -3.0});
    Add(kTermCBr, {-250.5, 180.25});
    WritePairClassColumns(*run_);

    EXPECT_EQ(Column(109).Number(), -1.5);
    EXPECT_NEAR(Column(262).Number(), 0.7, 1e-15);
    EXPECT_EQ(Column(110).Number(), 3.2);
    // The true extremes: a lone term is both, -100 stays -100.
    EXPECT_EQ(Column(111).Number(), 140.0);
    EXPECT_EQ(Column(263).Number(), 140.0);
    EXPECT_EQ(Column(112).Number(), 140.0);
    EXPECT_EQ(Column(113).Number(), -100.0);
    EXPECT_EQ(Column(264).Number(), -51.5);
    EXPECT_EQ(Column(114).Number(), -3.0);
    EXPECT_EQ(Column(121).Number(), -250.5);
    EXPECT_EQ(Column(268).Number(), -35.125);
    EXPECT_EQ(Column(122).Number(), 180.25);
}

TEST_F(PairClassColumns, AClassWithoutTermsWritesZeroExtremesAndNoMean) {
    Add(kTermCH, {1.0});
    WritePairClassColumns(*run_);
    for (long k = 1; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Column(109 + 2 * k).GetKind(), Cell::Kind::Double);
        EXPECT_EQ(Column(109 + 2 * k).Number(), 0.0);
        EXPECT_EQ(Column(110 + 2 * k).Number(), 0.0);
        EXPECT_TRUE(Column(262 + k).IsEmpty());
    }
}

TEST_F(PairClassColumns, TheCarbonIodineMinimumIsSinglePrecision) {
    Add(kTermCI, {0.1, 0.3});
    WritePairClassColumns(*run_);
    EXPECT_EQ(Column(123).GetKind(), Cell::Kind::Single);
    EXPECT_EQ(Column(123).Number(), static_cast<double>(0.1f));
    EXPECT_EQ(Column(124).Number(), 0.3);
    EXPECT_NEAR(Column(269).Number(), 0.2, 1e-15);
}

// A term that cannot be a number (two atoms at one position) never reaches
// the table as one.
TEST_F(PairClassColumns, ANonFiniteTermLeavesItsColumnsEmpty) {
    Add(kTermCF, {-std::numeric_limits<double>::infinity()});
    WritePairClassColumns(*run_);
    EXPECT_TRUE(Column(117).IsEmpty());
    EXPECT_TRUE(Column(266).IsEmpty());
    EXPECT_TRUE(Column(118).IsEmpty());
}

}  // namespace
}  // namespace talmiro
